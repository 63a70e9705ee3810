// The emulated adapter: write modes through bit mask and map mask, latches, read map,
// offset wrap, mode sets, and the composed picture with the mouse pointer over it.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "platform/internal.h"
#include "platform/pc/mouse_driver.h"
#include "platform/pc/observe.h"
#include "platform/pc/vga.h"

namespace {

using Planes = std::array<uint8_t, 4>;

// Gives the four planes at offset the bytes b, through write mode 2 alone.
void PutPlanes(uint16_t offset, Planes b) {
    // Works on one plane at a time. It clears the byte, reads it so that the latch holds 0, then
    // writes ones under b[p] as the bit mask: with 0xAA the ones land in those bits and the others
    // come from the zero latch. Write mode 2 and the bit mask b[3] stay set afterwards, so callers
    // set their own.
    VgaSetWriteMode(2);
    for (int p = 0; p < 4; ++p) {
        VgaSetMapMask(uint8_t(1 << p));
        VgaSetBitMask(0xFF);
        VgaWrite(offset, 0x00);
        // Read for the latches, not for the value. Without it the bits outside b[p] would come
        // from whatever was read before.
        VgaRead(offset);
        VgaSetBitMask(b[p]);
        VgaWrite(offset, 0x0F);
    }
    // Opens the four planes again, since the loop ends with only plane 3 writable.
    VgaSetMapMask(0x0F);
}

// Gives the bytes in plane order, 0 to 3, the same order PutPlanes() takes them in, so the two can
// be compared directly.
Planes GetPlanes(uint16_t offset) {
    return {VgaPlaneByte(0, offset), VgaPlaneByte(1, offset), VgaPlaneByte(2, offset), VgaPlaneByte(3, offset)};
}

// Starts each test in graphics mode with clear planes, write mode 2 and the planes open for
// writing. The bit mask is not set here, so a test that writes sets it first.
class VgaEmulation : public ::testing::Test {
protected:
    void SetUp() override {
        VgaSetMode(0x12);
        VgaSetWriteMode(2);
        VgaSetMapMask(0x0F);
    }
};

} // namespace

TEST_F(VgaEmulation, WriteMode2FillsPlanesUnderBitMaskAndKeepsLatchElsewhere) {
    // Bit p of value fills plane p under the bit mask, and the latch supplies the other bits. In
    // the second case plane 0 is (0xAA & 0xF0) | 0x0F = 0xAF. The value 0xFA counts as 0x0A, which
    // is planes 1 and 3.
    struct Case {
        Planes before;
        uint8_t bitMask, mapMask, value;
        Planes after;
    } cases[] = {
        {{0x00, 0x00, 0x00, 0x00}, 0xFF, 0x0F, 0x05, {0xFF, 0x00, 0xFF, 0x00}},
        {{0xAA, 0x55, 0xF0, 0x0F}, 0x0F, 0x0F, 0x0F, {0xAF, 0x5F, 0xFF, 0x0F}},
        {{0xAA, 0x55, 0xF0, 0x0F}, 0x0F, 0x0F, 0x00, {0xA0, 0x50, 0xF0, 0x00}},
        // only the low four bits of the value count
        {{0x00, 0x00, 0x00, 0x00}, 0x81, 0x0F, 0xFA, {0x00, 0x81, 0x00, 0x81}},
        // planes outside the map mask are not stored
        {{0x11, 0x22, 0x33, 0x44}, 0xFF, 0x03, 0x0F, {0xFF, 0xFF, 0x33, 0x44}},
        {{0x11, 0x22, 0x33, 0x44}, 0xFF, 0x00, 0x0F, {0x11, 0x22, 0x33, 0x44}},
        // an empty bit mask writes the latches back unchanged
        {{0x12, 0x34, 0x56, 0x78}, 0x00, 0x0F, 0x0F, {0x12, 0x34, 0x56, 0x78}},
    };
    for (const Case& c : cases) {
        PutPlanes(1000, c.before);
        // PutPlanes() leaves the latch of plane 3 at 0, as its last read came before its last
        // write, so the latches have to be loaded again here.
        VgaRead(1000);
        VgaSetBitMask(c.bitMask);
        VgaSetMapMask(c.mapMask);
        VgaWrite(1000, c.value);
        EXPECT_EQ(GetPlanes(1000), c.after)
            << "mask " << int(c.bitMask) << " map " << int(c.mapMask) << " value " << int(c.value);
        VgaSetMapMask(0x0F);
    }
}

TEST_F(VgaEmulation, WriteMode2KeepsTheLatchNotTheTargetByte) {
    // The latches come from the last read, wherever it was.
    PutPlanes(2000, {0x0F, 0x0F, 0x00, 0xFF});
    PutPlanes(3000, {0xFF, 0x00, 0xFF, 0x00});
    // The latches now hold the bytes of 2000 while the write goes to 3000. Value 6 sets planes 1
    // and 2 in the high half, and the low halves come from 2000: plane 1 is 0xF0 | 0x0F = 0xFF.
    // Nothing of the old bytes at 3000 remains.
    VgaRead(2000);
    VgaSetBitMask(0xF0);
    VgaWrite(3000, 0x06);
    EXPECT_EQ(GetPlanes(3000), (Planes{0x0F, 0xFF, 0xF0, 0x0F}));
    EXPECT_EQ(GetPlanes(2000), (Planes{0x0F, 0x0F, 0x00, 0xFF}));
}

TEST_F(VgaEmulation, WriteMode1StoresTheLatchesThroughTheMapMask) {
    // Map mask 0x05 opens planes 0 and 2, so planes 1 and 3 keep the 0xBB and 0xDD that stood at
    // the target.
    struct Case {
        uint8_t mapMask, bitMask;
        Planes after;
    } cases[] = {
        {0x0F, 0xFF, {0x12, 0x34, 0x56, 0x78}},
        {0x0F, 0x00, {0x12, 0x34, 0x56, 0x78}},   // the bit mask has no say in a latch copy
        {0x05, 0xFF, {0x12, 0xBB, 0x56, 0xDD}},
    };
    for (const Case& c : cases) {
        // The shown picture ends at 480 * 80 = 38400, so offset 40000 lies below it.
        PutPlanes(40000, {0x12, 0x34, 0x56, 0x78});     // hidden rows to the screen
        PutPlanes(80, {0xAA, 0xBB, 0xCC, 0xDD});
        VgaRead(40000);
        VgaSetWriteMode(1);
        VgaSetBitMask(c.bitMask);
        VgaSetMapMask(c.mapMask);
        // The value written plays no part in mode 1; the write only starts the copy of the
        // latches.
        VgaWrite(80, 0x00);
        VgaSetWriteMode(2);
        VgaSetMapMask(0x0F);
        EXPECT_EQ(GetPlanes(80), c.after) << "map " << int(c.mapMask);
    }
}

TEST_F(VgaEmulation, ReadReturnsTheReadMapPlaneAndLoadsAllLatches) {
    // Plane p holds 1 << p, so the value returned tells which plane it came from.
    PutPlanes(500, {0x01, 0x02, 0x04, 0x08});
    for (int p = 0; p < 4; ++p) {
        VgaSetReadMap(uint8_t(p));
        EXPECT_EQ(VgaRead(500), 1 << p);
    }
    // The read that returned plane 3 loaded all four latches.
    VgaSetWriteMode(1);
    // A latch copy to the next offset makes the four latches visible there. Had the read loaded
    // only the plane it returned, the other three bytes would differ.
    VgaWrite(501, 0);
    VgaSetWriteMode(2);
    EXPECT_EQ(GetPlanes(501), (Planes{0x01, 0x02, 0x04, 0x08}));
}

TEST_F(VgaEmulation, OffsetsWrapAtTheEndOfThePlane) {
    uint16_t last = 65535;
    VgaSetBitMask(0xFF);
    VgaWrite(last, 0x0F);
    // 65535 + 2 is 65537, which the cast to 16 bits turns into 1. Value 3 fills planes 0 and 1
    // only, so this write can be told from the one before it.
    VgaWrite(uint16_t(last + 2), 0x03);   // the segment wraps to offset 1
    EXPECT_EQ(GetPlanes(65535), (Planes{0xFF, 0xFF, 0xFF, 0xFF}));
    EXPECT_EQ(GetPlanes(1), (Planes{0xFF, 0xFF, 0x00, 0x00}));
    // Offset 0 lies between the two writes and must stay clear, so neither of them spills over
    // into it.
    EXPECT_EQ(GetPlanes(0), (Planes{0, 0, 0, 0}));
}

TEST_F(VgaEmulation, ModeSetsClearWhatTheyOwn) {
    PutPlanes(0, {1, 2, 3, 4});
    // Offset 65000 is far past the shown 38400 bytes, so this checks that a mode set clears the
    // whole plane and not just the picture.
    PutPlanes(65000, {5, 6, 7, 8});
    TextScreenPut(3, 5, 'X', 0x1E);
    TextCursor(4, 6);
    // Setting the mode that is already on still clears the planes.
    VgaSetMode(0x12);
    EXPECT_EQ(GetPlanes(0), (Planes{0, 0, 0, 0}));
    EXPECT_EQ(GetPlanes(65000), (Planes{0, 0, 0, 0}));
    EXPECT_EQ(TextScreenCharacter(3, 5), 'X');   // graphics leaves the text cells alone

    VgaSetMode(0x03);
    EXPECT_EQ(VgaCurrentMode(), 0x03);
    // Text mode owns the cells: they go back to blanks with attribute 0x07, and the cursor goes
    // home.
    EXPECT_EQ(TextScreenCharacter(3, 5), ' ');
    EXPECT_EQ(TextScreenAttribute(3, 5), 0x07);
    int row, column;
    TextScreenCursor(row, column);
    EXPECT_EQ(row, 0);
    EXPECT_EQ(column, 0);
}

TEST_F(VgaEmulation, TextCellsOutsideTheScreenAreIgnored) {
    VgaSetMode(0x03);
    TextScreenPut(24, 79, 'Z', 0x4F);
    TextScreenPut(25, 0, 'Q', 0x4F);
    TextScreenPut(0, 80, 'Q', 0x4F);
    EXPECT_EQ(TextScreenCharacter(24, 79), 'Z');
    EXPECT_EQ(TextScreenAttribute(24, 79), 0x4F);
    // Column 80 must not be pulled back to the last column.
    EXPECT_EQ(TextScreenCharacter(0, 79), ' ');
    // Nor may it run on into the next row: 0 * 80 + 80 is the place of row 1, column 0.
    EXPECT_EQ(TextScreenCharacter(1, 0), ' ');
}

TEST_F(VgaEmulation, DacBlockWrapsAtRegister255AndKeepsSixBits) {
    // Only the low six bits are kept: 64 becomes 0 and 0xFF becomes 63.
    uint8_t rgb[6] = {63, 64, 0xFF, 1, 2, 3};
    // The second triple, 1, 2, 3, goes to register 0. Reading the block back wraps in the same
    // way, so it comes out at back[3] to back[5].
    DacSetBlock(255, 2, rgb);
    EXPECT_EQ(DacRegisters()[255 * 3 + 0], 63);
    EXPECT_EQ(DacRegisters()[255 * 3 + 1], 0);
    EXPECT_EQ(DacRegisters()[255 * 3 + 2], 63);
    uint8_t back[6] = {};
    DacGetBlock(255, 2, back);
    EXPECT_EQ(back[3], 1);
    EXPECT_EQ(back[5], 3);
}

namespace {

// Palette register p -> p + 1 as the program sets it, DAC p + 1 a colour of its own.
void ProgramPalette(const uint8_t (*dac)[3]) {
    // The shift by one makes the two lookups visible: a composer that skipped the palette register
    // would show DAC p in place of p + 1, which is the wrong colour.
    for (int p = 0; p < 16; ++p) {
        VgaSetPaletteRegister(uint8_t(p), uint8_t(p + 1));
        DacSetRegister(uint8_t(p + 1), dac[p][0], dac[p][1], dac[p][2]);
    }
}

// Needs write mode 2 and the four planes open, as SetUp() leaves them. With bit mask 0xFF the
// latches do not matter, so no read is needed.
void FillScreen(uint8_t colour) {
    VgaSetBitMask(0xFF);
    for (uint16_t o = 0; o < 38400; ++o) VgaWrite(o, colour);
}

void SetPixel(int x, int y, uint8_t colour) {
    // Eight pixels share a byte, the leftmost in the high bit. Pixel 321, 240 is at 240 * 80 + 40
    // = 19240 under bit 0x40.
    uint16_t o = uint16_t(y * 80 + x / 8);
    VgaSetBitMask(uint8_t(0x80 >> (x % 8)));
    // Loads the latches so that the other seven pixels of the byte survive the write.
    VgaRead(o);
    VgaWrite(o, colour);
}

uint32_t Rgb(uint8_t r, uint8_t g, uint8_t b) {
    // Repeats the top two of the six bits at the bottom, so that 63 reaches 255: 32 gives 128 | 2
    // = 130.
    auto w = [](uint8_t v) { return uint32_t((v << 2) | (v >> 4)); };
    return (w(r) << 16) | (w(g) << 8) | w(b);
}

} // namespace

TEST_F(VgaEmulation, ComposedColoursWidenSixBitsExactly) {
    struct Case { uint8_t v; uint8_t widened; } cases[] = {
        {0, 0}, {1, 4}, {15, 60}, {16, 65}, {32, 130}, {48, 195}, {62, 251}, {63, 255}};
    std::vector<uint32_t> rgb(640 * 480);
    VgaSetPaletteRegister(3, 9);
    FillScreen(3);
    for (const Case& c : cases) {
        // The screen is filled once, before the loop. A new DAC colour has to show at the next
        // compose without the pixels being drawn again.
        DacSetRegister(9, c.v, c.v, c.v);
        ComposeFrame(rgb.data(), false);
        // Puts the same byte into red, green and blue.
        uint32_t want = uint32_t(c.widened) * 0x010101;
        EXPECT_EQ(rgb[0], want) << "v " << int(c.v);
        EXPECT_EQ(rgb[640 * 480 - 1], want);
    }
}

TEST_F(VgaEmulation, ComposedPixelsGoThroughPaletteRegistersToTheDac) {
    uint8_t dac[16][3];
    // The three components run differently with p, so that swapped channels or a neighbouring
    // register would show.
    for (int p = 0; p < 16; ++p) dac[p][0] = uint8_t(p * 4), dac[p][1] = uint8_t(63 - p), dac[p][2] = uint8_t(p);
    ProgramPalette(dac);
    // Palette register 0 points to DAC 1, so even a pixel of colour 0 must not come out in this
    // white.
    DacSetRegister(0, 63, 63, 63);    // the border register shows no pixel
    struct Case { int x, y; uint8_t colour; } cases[] = {
        {0, 0, 0}, {1, 0, 15}, {7, 0, 8}, {8, 0, 1}, {639, 0, 5}, {0, 479, 10}, {639, 479, 12}, {321, 240, 7}};
    FillScreen(0);
    // The pixels at x 0, 1 and 7 share a byte, so each write must keep the ones before it.
    for (const Case& c : cases) SetPixel(c.x, c.y, c.colour);
    std::vector<uint32_t> rgb(640 * 480);
    ComposeFrame(rgb.data(), false);
    for (const Case& c : cases) {
        EXPECT_EQ(VgaPixel(c.x, c.y), c.colour);
        EXPECT_EQ(rgb[c.y * 640 + c.x], Rgb(dac[c.colour][0], dac[c.colour][1], dac[c.colour][2]))
            << c.x << "," << c.y;
    }
    // Pixel 2 shares that byte too, but nothing was drawn on it, so it still has colour 0.
    EXPECT_EQ(rgb[2], Rgb(dac[0][0], dac[0][1], dac[0][2]));
}

TEST_F(VgaEmulation, PointerAndsTheScreenMaskAndXorsThePointerMask) {
    uint8_t dac[16][3];
    for (int p = 0; p < 16; ++p) dac[p][0] = uint8_t(p), dac[p][1] = uint8_t(p * 2), dac[p][2] = uint8_t(p * 3);
    ProgramPalette(dac);
    FillScreen(5);
    // Row 0: keep, black, white, invert over four columns; the rest of the shape keeps.
    uint8_t masks[64];
    // The shape is 16 screen mask words followed by 16 pointer mask words, low byte first, with
    // column 0 in bit 15. 0x9FFF clears columns 1 and 2, and 0x3000 sets columns 2 and 3.
    for (int r = 0; r < 16; ++r) {
        uint16_t screen = r == 0 ? 0x9FFF : 0xFFFF;   // columns 1 and 2 cleared
        uint16_t ink = r == 0 ? 0x3000 : 0x0000;      // columns 2 and 3 set
        masks[2 * r] = uint8_t(screen), masks[2 * r + 1] = uint8_t(screen >> 8);
        masks[32 + 2 * r] = uint8_t(ink), masks[32 + 2 * r + 1] = uint8_t(ink >> 8);
    }
    MouseSetDriverPresent(true);
    ASSERT_EQ(MouseReset(), 0xFFFF);
    MouseSetShape(2, 3, masks);
    // The hot spot 2, 3 is taken off the position to find the corner.
    MouseSetPosition(12, 13);       // the shape's corner lands on (10, 10)
    MouseShow();
    std::vector<uint32_t> rgb(640 * 480);
    auto colour = [&](int p) { return Rgb(dac[p][0], dac[p][1], dac[p][2]); };

    ComposeFrame(rgb.data(), true);
    EXPECT_EQ(rgb[10 * 640 + 10], colour(5));
    EXPECT_EQ(rgb[10 * 640 + 11], colour(0));
    EXPECT_EQ(rgb[10 * 640 + 12], colour(15));
    // The mask bits work on the colour number, before the palette: 5 ^ 15 is colour 10.
    EXPECT_EQ(rgb[10 * 640 + 13], colour(5 ^ 15));
    EXPECT_EQ(rgb[10 * 640 + 14], colour(5));
    EXPECT_EQ(VgaPixel(11, 10), 5);   // never drawn into display memory

    // With false the pointer is left out although it is still shown; after MouseHide() it is left
    // out even with true.
    ComposeFrame(rgb.data(), false);
    EXPECT_EQ(rgb[10 * 640 + 11], colour(5));
    MouseHide();
    ComposeFrame(rgb.data(), true);
    EXPECT_EQ(rgb[10 * 640 + 11], colour(5));
}

TEST_F(VgaEmulation, PointerIsClippedAtTheScreenEdges) {
    uint8_t dac[16][3] = {};
    // Only colour 15 is not black, so a white pixel in the result can only come from the pointer.
    dac[15][0] = dac[15][1] = dac[15][2] = 63;
    ProgramPalette(dac);
    FillScreen(0);
    uint8_t masks[64];
    // A screen mask of zeros and a pointer mask of ones give colour 15 in each of the 16 by 16
    // places, whatever lies below.
    for (int i = 0; i < 32; ++i) masks[i] = 0x00, masks[32 + i] = 0xFF;   // a white square
    MouseSetDriverPresent(true);
    MouseReset();
    MouseShow();
    // The corner is the position less the hot spot, and the limits are inclusive. Hot spot 15, 15
    // at 10, 470 puts the corner at -5, 455, so columns 0 to 10 remain. In the last case left is
    // greater than right, which makes an empty area.
    struct Case { int hotX, hotY, x, y, left, top, right, bottom; } cases[] = {
        {0, 0, 639, 479, 639, 479, 639, 479},
        {8, 8, 0, 0, 0, 0, 7, 7},
        {15, 15, 10, 470, 0, 455, 10, 470},
        {0, -3, 5, 5, 5, 8, 20, 23},
        {-20, 0, 630, 100, 1, 0, 0, 0},            // off the right edge: nothing
    };
    std::vector<uint32_t> rgb(640 * 480);
    for (const Case& c : cases) {
        MouseSetShape(int16_t(c.hotX), int16_t(c.hotY), masks);
        MouseSetPosition(uint16_t(c.x), uint16_t(c.y));
        ComposeFrame(rgb.data(), true);
        // Each lit pixel must be inside and the counts must agree, so together the checks prove
        // that the area is filled exactly.
        int lit = 0, expected = 0;
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 640; ++x) {
                bool inside = x >= c.left && x <= c.right && y >= c.top && y <= c.bottom;
                if (inside) ++expected;
                if (rgb[y * 640 + x] == 0xFFFFFF) {
                    ++lit;
                    EXPECT_TRUE(inside) << x << "," << y;
                }
            }
        EXPECT_EQ(lit, expected) << c.x << "," << c.y;
    }
}

TEST_F(VgaEmulation, TextModeComposesBlackWithoutAPointer) {
    FillScreen(15);
    VgaSetMode(0x03);
    MouseSetDriverPresent(true);
    MouseReset();
    MouseShow();
    // Starts from a colour that is not black, so a pixel the composer failed to write would show.
    std::vector<uint32_t> rgb(640 * 480, 0x123456);
    ComposeFrame(rgb.data(), true);
    // ASSERT stops at the first wrong pixel, where EXPECT could report 307200 of them.
    for (uint32_t v : rgb) ASSERT_EQ(v, 0u);
}

TEST_F(VgaEmulation, ChangesToTheShownPictureAreReportedOnce) {
    // Takes the change left over from the mode set, so the checks below start from a clean state.
    VgaTakeDirty();
    EXPECT_FALSE(VgaTakeDirty());
    VgaSetBitMask(0xFF);
    VgaWrite(40000, 0x0F);             // hidden rows are not shown
    EXPECT_FALSE(VgaTakeDirty());
    VgaWrite(100, 0x0F);
    EXPECT_TRUE(VgaTakeDirty());
    EXPECT_FALSE(VgaTakeDirty());
    VgaWrite(100, 0x0F);               // written as it was: nothing to show
    EXPECT_FALSE(VgaTakeDirty());
    // A colour change counts as a change of the picture even though no display memory was written.
    DacSetRegister(3, 1, 2, 3);
    EXPECT_TRUE(VgaTakeDirty());
}
