// The mouse pointer: the two shapes as drawn, nesting of show and hide, polling, and
// a missing driver.
#include <gtest/gtest.h>

#include <string>

#include "display/font.h"

#include "tests/widgets_support.h"
#include "widgets/panels.h"

namespace {

// What the driver makes of each pixel: . screen kept, B black, W white, I inverted.
std::string ShapeRow(const uint8_t* masks, int row) {
    // The masks are 16-bit words stored low byte first: sixteen screen-mask rows, then sixteen
    // pointer-mask rows from byte 32. Bit 15 is the leftmost pixel, so the loop below counts down
    // to build the row from left to right.
    uint16_t screen = uint16_t(masks[2 * row] | masks[2 * row + 1] << 8);
    uint16_t pointer = uint16_t(masks[32 + 2 * row] | masks[32 + 2 * row + 1] << 8);
    std::string s;
    for (int bit = 15; bit >= 0; --bit) {
        bool sm = screen >> bit & 1, pm = pointer >> bit & 1;
        // The driver ANDs the screen with the first mask, then XORs in the second. The arrow's row
        // 1, "BWB" and thirteen dots, is therefore screen mask 0x1FFF with pointer mask 0x4000.
        s += sm ? (pm ? 'I' : '.') : (pm ? 'W' : 'B');
    }
    return s;
}

const char* const FigurePicture[16] = {
    "................", "....BBB.........", "...BWWWB..BBBB..", "..BWBBBWBBWWWWB.",
    "..BWBWWWBWWWWWWB", "..BWWWWWBBWBBWWB", ".BBBWBWB.BWBBWWB", "BWWBWWWBBBWBBWWB",
    "BWWBWWWWWWWWWWB.", ".BBWWBWBWBWBWWB.", "..BWWWWWWWWWWWB.", "..BBWBBWWWBBBWWB",
    ".BWWBWWBBBWWWBB.", "BWWBWWWWBWWBWWB.", "WWWBBWWB.BWWWB..", "BBB..BB...BBB...",
};
const char* const ArrowPicture[16] = {
    "BB..............", "BWB.............", "BWWB............", "BWWWB...........",
    "BWWWWB..........", "BWWWWWB.........", "BWWWWWWB........", "BWWWWWWWB.......",
    "BWWWWWWWWB......", "BWWWWWWWWWB.....", "BWWWWWWWWWB.....", "BWWWWWWWBB......",
    "BWWWWWBB........", "BWWWBB..........", "BWBB............", "BB..............",
};

} // namespace

TEST(Pointer, ShapesAsDrawnWithTheirHotSpots) {
    struct Case { const char* name; void (*select)(); const char* const* picture; int hotX, hotY; } cases[] = {
        {"arrow", UseArrowPointer, ArrowPicture, 1, 1},
        {"figure", UseFigurePointer, FigurePicture, 8, 8},
        {"arrow by number", [] { SetPointerShape(7); }, ArrowPicture, 1, 1},
        {"figure by number", [] { SetPointerShape(0); }, FigurePicture, 8, 8},
    };
    // The figure is set just before each selection, so an arrow case passes only if its own call
    // really replaces the shape.
    for (const Case& c : cases) {
        StartScreen();
        UseArrowPointer();
        UseFigurePointer();
        c.select();
        // No expected hot spot is negative, so -1 left in place shows up as a failure.
        int hotX = -1, hotY = -1;
        const uint8_t* masks = MouseShape(hotX, hotY);
        EXPECT_EQ(hotX, c.hotX) << c.name;
        EXPECT_EQ(hotY, c.hotY) << c.name;
        for (int r = 0; r < 16; ++r) EXPECT_EQ(ShapeRow(masks, r), c.picture[r]) << c.name << " row " << r;
    }
}

TEST(Pointer, InitialisedHiddenAtTheCentreWithTheFigure) {
    StartScreen();
    EXPECT_TRUE(MousePresent);
    EXPECT_FALSE(HeadlessPointerShown());
    int hotX, hotY;
    const uint8_t* masks = MouseShape(hotX, hotY);
    // One row is enough to tell the shapes apart: the arrow's row 2 starts with ink in column 0,
    // the figure's with three kept pixels.
    EXPECT_EQ(ShapeRow(masks, 2), FigurePicture[2]);
    SetPointerVisible(true);
    EXPECT_TRUE(HeadlessPointerShown());
    int x, y;
    MousePosition(x, y);
    EXPECT_EQ(x, 320);
    EXPECT_EQ(y, 240);
}

TEST(Pointer, ShowAndHideRequestsNest) {
    // Requests add up while the flag follows SetPointerVisible alone. In the first case the count
    // goes 0, -1, -2, -1, so the pointer stays hidden although the flag is true. In the second,
    // extra shows stay at 0, so a single hide is enough.
    struct Case { const char* what; std::function<void()> requests; bool shown; bool visibleFlag; } cases[] = {
        {"two hides and one show", [] { SetPointerVisible(true); PointerOn(false); PointerOn(false); PointerOn(true); }, false, true},
        {"shows never count above zero", [] { SetPointerVisible(true); PointerOn(true); PointerOn(true); PointerOn(false); }, false, true},
        {"hide, then a button that hides and shows", [] {
             SetPointerVisible(true);
             SetPointerVisible(false);
             DrawGlyphButton(100, 100, GlyphTick, 11, 0xF0, true, true);
             DrawCheckBox(100, 140, true);
         }, false, false},
        {"shown, then a button", [] { SetPointerVisible(true); DrawGlyphButton(100, 100, GlyphTick, 11, 0xF0, true, true); }, true, true},
        {"a restore on a hidden pointer", [] {
             SaveRect(0, 0, 15, 15, 0, false);
             SetPointerVisible(false);
             RestoreRect();
         }, false, false},
    };
    for (const Case& c : cases) {
        StartScreen();
        c.requests();
        EXPECT_EQ(HeadlessPointerShown(), c.shown) << c.what;
        EXPECT_EQ(PointerVisible, c.visibleFlag) << c.what;
    }
}

TEST(Pointer, PollingGivesPositionAndButtons) {
    StartScreen();
    // Positions off the screen are clamped to its edges: 700 becomes 639 and -5 becomes 0. Button
    // bits combine, so 7 is bits 1, 2 and 4 held together.
    struct Case { int hostX, hostY; uint16_t hostButtons; uint16_t x, y, buttons; } cases[] = {
        {639, 479, 0, 639, 479, 0}, {0, 0, 1, 0, 0, 1}, {700, -5, 2, 639, 0, 2}, {320, 17, 4, 320, 17, 4}, {5, 6, 7, 5, 6, 7},
    };
    for (const Case& c : cases) {
        TimerSleep(100);   // past the last press's hand's click
        HeadlessMouseMove(c.hostX, c.hostY);
        HeadlessMouseButtons(c.hostButtons);
        uint16_t x, y, buttons;
        GetMouseState(x, y, buttons);
        EXPECT_EQ(x, c.x);
        EXPECT_EQ(y, c.y);
        EXPECT_EQ(buttons, c.buttons);
    }
    // The last case leaves all three button bits set, so they are released before the test ends.
    HeadlessMouseButtons(0);
}

TEST(Pointer, WithoutADriverEverythingIsQuiet) {
    StartScreen(false);
    EXPECT_FALSE(MousePresent);
    // The host gets a non-zero position and a pressed button, so that the zeros expected below
    // cannot simply be an idle mouse.
    HeadlessMouseMove(100, 200);
    HeadlessMouseButtons(1);
    // Starting from 1 proves that GetMouseState writes zeros itself and does not leave its outputs
    // untouched.
    uint16_t x = 1, y = 1, buttons = 1;
    GetMouseState(x, y, buttons);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    EXPECT_EQ(buttons, 0);
    SetPointerVisible(true);
    UseArrowPointer();
    EXPECT_FALSE(HeadlessPointerShown());
    EXPECT_TRUE(PointerVisible);   // the flag still records the request
    StartScreen();   // the mouse back for whatever runs next
}
