// The presented picture: converted only where display memory, a shown colour or the
// pointer changed, always equal to the whole composed frame, with rectangles that cover
// every changed pixel and little else.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <random>
#include <vector>

#include "platform/internal.h"
#include "platform/pc/adapter_state.h"
#include "platform/pc/mouse_driver.h"
#include "platform/pc/observe.h"
#include "platform/pc/present.h"
#include "platform/pc/vga.h"

namespace {

// Changes display memory, colours and the pointer, then checks the picture and the rectangles that
// PresentTakeChanges reports. StartGraphics must come first: it sets the mode, the palette and the
// map mask that the byte writes rely on, and empties the list of pending changes. After that a
// test makes changes, takes an update and compares it with a composed frame or with expected
// areas. Each byte is read before it is written, because pixels outside the bit mask are stored
// from the latches which that read fills.
void WriteByte(uint16_t offset, uint8_t mask, uint8_t colour) {
    VgaSetWriteMode(2);
    VgaSetBitMask(mask);
    VgaRead(offset);
    VgaWrite(offset, colour);
}

// Works in whole bytes of 8 pixels, so x0 is rounded down to a multiple of 8. FillBox(496, 12, 8,
// 14, 6) starts at byte 12 * 80 + 62 and covers columns 496 to 559.
void FillBox(int x0, int y0, int bytes, int rows, uint8_t colour) {
    for (int y = y0; y < y0 + rows; ++y)
        for (int b = 0; b < bytes; ++b) WriteByte(uint16_t(y * 80 + x0 / 8 + b), 0xFF, colour);
}

// The game's palette set-up: pixel p shows DAC register p + 1, each a colour of its own.
void StartGraphics() {
    VgaSetMode(0x12);
    for (uint8_t p = 0; p < 16; ++p) {
        VgaSetPaletteRegister(p, uint8_t(p + 1));
        // Pixel 2 gets register 3 with (8, 57, 4), the values that the case "a colour written as
        // it was" writes again. Changing these formulas breaks that case.
        DacSetRegister(uint8_t(p + 1), uint8_t(p * 4), uint8_t(63 - p * 3), uint8_t(p * 2));
    }
    VgaSetMapMask(0x0F);
    MouseSetDriverPresent(true);
    MouseReset();
    PictureUpdate u;
    // Marks everything as changed and takes it at once, so the next take reports just what the
    // test itself did.
    PresentShowAll();
    PresentTakeChanges(u);
}

// Pixels lying in two rectangles count twice, so an exact area also fails on overlapping
// rectangles.
int Area(const PictureUpdate& u) {
    int a = 0;
    for (int i = 0; i < u.count; ++i) a += u.rects[i].w * u.rects[i].h;
    return a;
}

bool Covered(const PictureUpdate& u, int x, int y) {
    for (int i = 0; i < u.count; ++i) {
        const PictureRect& r = u.rects[i];
        if (x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h) return true;
    }
    return false;
}

} // namespace

TEST(Present, AlwaysShowsTheComposedFrameAndReportsEveryChangedPixel) {
    StartGraphics();
    MouseShow();
    std::mt19937 random(7);
    std::vector<uint32_t> before(640 * 480), composed(640 * 480);
    std::memcpy(before.data(), PresentPicture(), before.size() * 4);
    for (int step = 0; step < 300; ++step) {
        int what = int(random() % 10);
        if (what < 5) {
            for (int n = int(random() % 20); n > 0; --n)
                WriteByte(uint16_t(random() % 65536), uint8_t(random()), uint8_t(random()));
        } else if (what < 7) {
            // A latch copy from the hidden rows, as sprites and saved rectangles are put back.
            VgaSetWriteMode(1);
            // Offset 38400 is 480 rows of 80 bytes, the first one below the screen. In write mode
            // 1 the written value is ignored and the latches from the read are stored. WriteByte
            // sets mode 2 again itself.
            uint16_t from = uint16_t(38400 + random() % 20000), to = uint16_t(random() % 38400);
            for (int b = 0; b < 12; ++b) {
                VgaRead(uint16_t(from + b));
                VgaWrite(uint16_t(to + b), 0);
            }
        } else if (what == 7) {
            MouseSetPosition(uint16_t(random() % 640), uint16_t(random() % 480));
        } else if (what == 8) {
            // Registers 0 to 17 take in the 16 that pixels show, 1 to 16, and one unused register
            // on either side.
            DacSetRegister(uint8_t(random() % 18), uint8_t(random()), uint8_t(random()), uint8_t(random()));
        } else {
            if (random() % 2) {
                MouseHide();
            } else {
                MouseShow();
            }
        }
        PictureUpdate u;
        PresentTakeChanges(u);
        // The take comes first because it brings the presented picture up to date; the composed
        // frame is the reference built from the whole state.
        ComposeFrame(composed.data(), true);
        const uint32_t* shown = PresentPicture();
        ASSERT_EQ(std::memcmp(shown, composed.data(), composed.size() * 4), 0) << "step " << step;
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 640; ++x) {
                bool changed = shown[y * 640 + x] != before[size_t(y) * 640 + x];
                ASSERT_TRUE(!changed || Covered(u, x, y)) << x << "," << y << " step " << step;
            }
        std::memcpy(before.data(), shown, before.size() * 4);
    }
}

TEST(Present, ReportsOnlyWhatChanged) {
    struct Case {
        const char* what;
        std::function<void()> change;
        int area;                       // pixels reported
        PictureRect bounds;             // every rectangle lies inside
    } cases[] = {
        {"nothing", [] {}, 0, {0, 0, 0, 0}},
        {"one byte", [] { WriteByte(100 * 80 + 1, 0x0F, 3); }, 40, {0, 100, 40, 1}},
        {"a byte written as it was", [] { WriteByte(100 * 80 + 1, 0x0F, 3); }, 0, {0, 0, 0, 0}},
        {"the rows below the screen", [] { WriteByte(40000, 0xFF, 9); }, 0, {0, 0, 0, 0}},
        {"a whole row", [] { FillBox(0, 7, 80, 1, 5); }, 640, {0, 7, 640, 1}},
        {"a status field", [] { FillBox(496, 12, 8, 14, 6); }, 80 * 14, {480, 12, 80, 14}},
        {"two figures apart",
         [] {
             FillBox(40, 200, 4, 24, 2);
             FillBox(400, 210, 4, 24, 2);
         },
         2 * 40 * 24,
         {40, 200, 400, 34}},
        {"a colour no pixel shows",
         [] {
             DacSetRegister(200, 1, 2, 3);
             DacSetRegister(0, 9, 9, 9);
         },
         0,
         {0, 0, 0, 0}},
        {"a colour written as it was", [] { DacSetRegister(3, 8, 57, 4); }, 0, {0, 0, 0, 0}},
        {"a fade step", [] { DacSetRegister(3, 7, 50, 4); }, 640 * 480, {0, 0, 640, 480}},
        {"the pointer shown",
         [] {
             MouseSetPosition(100, 100);
             MouseShow();
         },
         40 * 16,
         {80, 99, 40, 16}},
        // Only the groups whose pixels the pointer's shape covered or covers: a group it
        // passes with its transparent part shows what it showed.
        {"the pointer moved across a group",
         [] { MouseSetPosition(120, 101); },
         40 * 16 + 40 * 16,
         {80, 99, 80, 17}},
        {"the pointer hidden", [] { MouseHide(); }, 40 * 14, {80, 100, 80, 16}},
        {"a box drawn over and back between two presents",
         [] {
             FillBox(200, 300, 2, 8, 4);
             PictureUpdate shown;
             PresentTakeChanges(shown);
             FillBox(200, 300, 2, 8, 1);
             FillBox(200, 300, 2, 8, 4);
         },
         0,
         {0, 0, 0, 0}},
        {"the text mode", [] { VgaSetMode(0x03); }, 640 * 480, {0, 0, 640, 480}},
        {"the text mode again", [] { TextScreenPut(0, 0, 'A', 7); }, 0, {0, 0, 0, 0}},
    };
    StartGraphics();
    for (const Case& c : cases) {
        c.change();
        PictureUpdate u;
        PresentTakeChanges(u);
        EXPECT_EQ(Area(u), c.area) << c.what;
        for (int i = 0; i < u.count; ++i) {
            const PictureRect& r = u.rects[i];
            EXPECT_TRUE(r.x >= c.bounds.x && r.y >= c.bounds.y && r.x + r.w <= c.bounds.x + c.bounds.w &&
                        r.y + r.h <= c.bounds.y + c.bounds.h)
                << c.what << ": " << r.x << "," << r.y << " " << r.w << "x" << r.h;
        }
    }
}

TEST(Present, ManyScatteredChangesBecomeOneRectangleAroundThemAll) {
    StartGraphics();
    // A dot in every other group of every fourth row: far more areas than rectangles.
    for (int y = 40; y < 440; y += 4)
        for (int b = (y / 4) % 2 * 5; b < 80; b += 10) WriteByte(uint16_t(y * 80 + b), 0x80, 4);
    PictureUpdate u;
    PresentTakeChanges(u);
    ASSERT_EQ(u.count, 1);
    EXPECT_EQ(u.rects[0].y, 40);
    // The last dotted row is 436, so the rectangle ends at 437.
    EXPECT_EQ(u.rects[0].y + u.rects[0].h, 437);
    EXPECT_EQ(u.rects[0].x, 0);
    // Dots start at byte 0 or 5 on alternate rows and reach byte 75, whose group covers columns
    // 600 to 639, hence the full width.
    EXPECT_EQ(u.rects[0].w, 640);

    PresentShowAll();
    PresentTakeChanges(u);
    EXPECT_EQ(Area(u), 640 * 480) << "a new window shows everything";
}

// Near the picture's right or bottom edge the picture holds only the pointer's part on it;
// the rest, for a window to draw over its bars, completes it to the pointer as it looks
// anywhere else (the bars counting as pixel value 0, as the cleared screen is here).
TEST(Present, ThePointerPastThePicturesEdgesCompletesItsShape) {
    StartGraphics();
    MouseShow();
    auto box = [](int x, int y) {
        PictureUpdate u;
        MouseSetPosition(uint16_t(x), uint16_t(y));
        PresentTakeChanges(u);
        const uint32_t* picture = PresentPicture();
        const uint32_t bar = picture[0];   // pixel value 0, far from the pointer
        int left = MouseDriver.x - MouseDriver.hotX, top = MouseDriver.y - MouseDriver.hotY;
        std::vector<uint32_t> b(256, bar);
        for (int r = 0; r < 16; ++r)
            for (int c = 0; c < 16; ++c)
                if (left + c < 640 && top + r < 480)
                    b[size_t(r * 16 + c)] = picture[(top + r) * 640 + left + c];
        PointerPixel past[MaxPointerPixels];
        int n = PointerPastEdges(past);
        for (int i = 0; i < n; ++i) {
            EXPECT_TRUE(past[i].x >= 640 || past[i].y >= 480) << past[i].x << "," << past[i].y;
            b[size_t((past[i].y - top) * 16 + past[i].x - left)] = past[i].rgb;
        }
        return std::make_pair(b, n);
    };
    auto [whole, none] = box(300, 200);
    EXPECT_EQ(none, 0) << "nothing past the edges in the middle";
    for (auto [x, y] : {std::pair{639, 200}, {300, 479}, {639, 479}, {632, 470}}) {
        auto [edge, n] = box(x, y);
        EXPECT_GT(n, 0) << x << "," << y;
        EXPECT_EQ(edge, whole) << "the pointer at " << x << "," << y;
    }
    MouseHide();
    PictureUpdate u;
    PresentTakeChanges(u);
    PointerPixel past[MaxPointerPixels];
    EXPECT_EQ(PointerPastEdges(past), 0) << "a hidden pointer";
}
