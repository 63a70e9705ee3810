// The planar primitives: spans, columns, patterns and rectangles set exactly their pixels,
// in their colour, and nothing else.
#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

#include "display/planar.h"
#include "platform/pc/observe.h"
#include "platform/pc/vga.h"

namespace {

using Pixels = std::set<std::pair<int, int>>;   // (x, y)

class PlanarPrimitives : public ::testing::Test {
protected:
    void SetUp() override { InitGraphics(); }
    // Every visible pixel that is not colour 0.
    Pixels Lit() const {
        Pixels lit;
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 640; ++x)
                if (VgaPixel(x, y) != 0) lit.insert({x, y});
        return lit;
    }
};

Pixels Row(int y, int from, int to) {
    Pixels p;
    for (int x = from; x <= to; ++x) p.insert({x, y});
    return p;
}

} // namespace

TEST_F(PlanarPrimitives, HorizontalSpansCoverLenPlusOnePixels) {
    struct Case { uint16_t x, y, len; int from, to; } cases[] = {
        {3, 10, 2, 3, 5}, {0, 0, 8, 0, 8}, {5, 0, 0, 5, 5}, {7, 1, 0, 7, 7}, {7, 2, 1, 7, 8},
        {0, 3, 7, 0, 7}, {8, 4, 15, 8, 23}, {1, 5, 638, 1, 639}, {13, 6, 100, 13, 113}, {630, 479, 9, 630, 639},
    };
    for (const Case& c : cases) {
        InitGraphics();
        DrawHLine(c.x, c.y, c.len, 9);
        EXPECT_EQ(Lit(), Row(c.y, c.from, c.to)) << c.x << "," << c.y << " len " << c.len;
        EXPECT_EQ(VgaPixel(c.from, c.y), 9);
    }
}

TEST_F(PlanarPrimitives, VerticalLinesCoverCountPixels) {
    struct Case { uint16_t x, y, count; } cases[] = {{0, 0, 1}, {7, 5, 3}, {639, 400, 80}, {300, 0, 480}};
    for (const Case& c : cases) {
        InitGraphics();
        DrawVLine(c.x, c.y, c.count, 4);
        Pixels expected;
        for (int i = 0; i < c.count; ++i) expected.insert({c.x, c.y + i});
        EXPECT_EQ(Lit(), expected) << c.x << "," << c.y;
    }
}

TEST_F(PlanarPrimitives, PatternsSetTheirOneBitsAndLeaveTheRest) {
    // A background under the pattern shows that zero bits and the byte after it stay.
    struct Case { uint16_t x; uint8_t pattern; } cases[] = {{16, 0xA5}, {21, 0xFF}, {8, 0x81}, {639 - 7, 0x0F}};
    for (const Case& c : cases) {
        InitGraphics();
        FillRect(0, 20, 639, 20, 2);
        DrawPattern(c.x, 20, c.pattern, 12);
        for (int x = 0; x < 640; ++x) {
            int k = x - c.x;
            bool ink = k >= 0 && k < 8 && (c.pattern & (0x80 >> k));
            ASSERT_EQ(VgaPixel(x, 20), ink ? 12 : 2) << "x " << x << " pattern at " << c.x;
        }
    }
}

TEST_F(PlanarPrimitives, RectanglesIncludeTheirCornersAndLeaveTheHiddenRows) {
    FillRect(10, 20, 17, 22, 0x1F);   // only the low four bits of a colour count
    Pixels expected;
    for (int y = 20; y <= 22; ++y)
        for (int x = 10; x <= 17; ++x) expected.insert({x, y});
    EXPECT_EQ(Lit(), expected);
    EXPECT_EQ(VgaPixel(10, 20), 15);

    // Clearing the screen leaves the hidden storage below it alone.
    for (uint16_t o : {uint16_t(38400), uint16_t(42324), uint16_t(58814), uint16_t(65535)}) PlotMaskedByte(o, 0xFF, 7);
    FillRect(0, 0, 639, 479, 0);
    EXPECT_TRUE(Lit().empty());
    for (uint16_t o : {uint16_t(38400), uint16_t(42324), uint16_t(58814), uint16_t(65535)})
        for (int p = 0; p < 3; ++p) EXPECT_EQ(VgaPlaneByte(p, o), 0xFF) << o;
}

TEST_F(PlanarPrimitives, LatchCopiesMoveAllFourPlanesAndRestoreWriteMode2) {
    FillRect(0, 0, 15, 0, 5);
    FillRect(0, 1, 7, 1, 10);
    LatchCopy(0, 38400, 2);      // row 0 into the hidden rows
    LatchCopy(80, 38402, 1);     // row 1's first byte
    LatchCopy(38400, 160, 3);    // back to row 2
    for (int x = 0; x < 24; ++x) EXPECT_EQ(VgaPixel(x, 2), x < 16 ? 5 : 10) << x;
    DrawHLine(0, 3, 0, 3);       // write mode 2 again: a one-pixel span is a span
    EXPECT_EQ(VgaPixel(0, 3), 3);
    EXPECT_EQ(VgaPixel(1, 3), 0);
}
