// The tile editor's tools on pictures: where a pixel goes under each tool, the repeats
// that give the picture back, the colour tools, and the conversion between the planes of
// a tile and one byte a pixel.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "editors/tile_tools.h"

namespace {

// A picture with no symmetry: every pixel a different mixture of its place.
void Scrambled(TilePixels& pixels) {
    uint32_t v = 12345;
    for (uint8_t& c : pixels) {
        v = v * 1103515245u + 12345u;
        c = uint8_t(v >> 16 & 15);
    }
}

std::vector<uint8_t> Copy(const TilePixels& pixels) { return std::vector<uint8_t>(pixels, pixels + TilePixelCount); }

} // namespace

TEST(TileTools, EachToolMovesAPixelWhereItShould) {
    // One pixel of colour 9 on colour 0; where it is after one use of the tool.
    struct Case { uint8_t tool; int x, y; int toX, toY; } cases[] = {
        {ToolShiftLeft, 1, 2, 0, 2}, {ToolShiftLeft, 0, 2, 23, 2},
        {ToolShiftRight, 1, 2, 2, 2}, {ToolShiftRight, 23, 5, 0, 5},
        {ToolShiftUp, 1, 2, 1, 1}, {ToolShiftUp, 4, 0, 4, 23},
        {ToolShiftDown, 1, 2, 1, 3}, {ToolShiftDown, 4, 23, 4, 0},
        {ToolMirrorAcross, 1, 2, 22, 2}, {ToolMirrorUpDown, 1, 2, 1, 21},
        // a quarter turn anticlockwise: the top right corner goes to the top left
        {ToolTurn, 23, 0, 0, 0}, {ToolTurn, 1, 2, 2, 22}, {ToolTurn, 0, 23, 23, 23},
        {ToolBlankBelow, 1, 2, 1, 2}, {ToolBlankBeside, 7, 8, 7, 8},
    };
    for (const Case& c : cases) {
        TilePixels pixels{};
        pixels[24 * c.y + c.x] = 9;
        ApplyTileTool(c.tool, pixels, 15, 0);
        TilePixels expected{};
        expected[24 * c.toY + c.toX] = 9;
        EXPECT_EQ(Copy(pixels), Copy(expected)) << "tool " << int(c.tool) << " pixel " << c.x << "," << c.y;
    }
}

TEST(TileTools, RepeatsGiveThePictureBack) {
    struct Case { uint8_t tool; int times; } cases[] = {
        {ToolTurn, 4}, {ToolMirrorAcross, 2}, {ToolMirrorUpDown, 2}, {ToolInvert, 2},
        {ToolShiftLeft, 24}, {ToolShiftRight, 24}, {ToolShiftUp, 24}, {ToolShiftDown, 24},
    };
    TilePixels start;
    Scrambled(start);
    for (const Case& c : cases) {
        TilePixels pixels;
        std::memcpy(pixels, start, TilePixelCount);
        for (int i = 1; i <= c.times; ++i) {
            ApplyTileTool(c.tool, pixels, 15, 0);
            if (i < c.times) {
                EXPECT_NE(Copy(pixels), Copy(start)) << "tool " << int(c.tool) << " after " << i;
            }
        }
        EXPECT_EQ(Copy(pixels), Copy(start)) << "tool " << int(c.tool);
    }
}

TEST(TileTools, ColourTools) {
    // A picture of colour `before` with one pixel of colour `other`; what each becomes.
    struct Case { uint8_t tool, left, right, before, after, other, otherAfter; } cases[] = {
        {ToolInvert, 15, 0, 0, 15, 5, 10}, {ToolInvert, 15, 0, 15, 0, 10, 5},
        {ToolFillAll, 3, 12, 7, 12, 1, 12},
        {ToolReplace, 4, 9, 9, 4, 5, 5}, {ToolReplace, 4, 9, 5, 5, 9, 4},
        {ToolReplace, 6, 6, 6, 6, 2, 2},   // equal colours change nothing
    };
    for (const Case& c : cases) {
        TilePixels pixels, expected;
        std::memset(pixels, c.before, TilePixelCount);
        std::memset(expected, c.after, TilePixelCount);
        pixels[100] = c.other;
        expected[100] = c.otherAfter;
        ApplyTileTool(c.tool, pixels, c.left, c.right);
        EXPECT_EQ(Copy(pixels), Copy(expected)) << "tool " << int(c.tool) << " on " << int(c.before);
    }
}

TEST(TileTools, PlanesAndPixelsConvertBothWays) {
    // Pixel (x, y) has bit 7 - x mod 8 of byte 12 y + 3 p + x div 8 for plane p.
    struct Case { int x, y; uint8_t colour; } cases[] = {{0, 0, 1}, {7, 0, 2}, {8, 3, 4}, {23, 23, 8}, {13, 11, 11}};
    for (const Case& c : cases) {
        TilePixels pixels{};
        pixels[24 * c.y + c.x] = c.colour;
        TileBitmap tile;
        PixelsToTile(pixels, tile);
        TileBitmap expected{};
        for (int p = 0; p < 4; ++p)
            if (c.colour & (1 << p)) expected[12 * c.y + 3 * p + c.x / 8] = uint8_t(0x80 >> (c.x % 8));
        EXPECT_EQ(std::memcmp(tile, expected, TileBytes), 0) << c.x << "," << c.y;
    }
    TilePixels start, back;
    Scrambled(start);
    TileBitmap tile;
    PixelsToTile(start, tile);
    TileToPixels(tile, back);
    EXPECT_EQ(Copy(back), Copy(start));
    // The tool on a tile in planes is the tool on its pixels.
    TilePixels turned;
    std::memcpy(turned, start, TilePixelCount);
    ApplyTileTool(ToolTurn, turned, 15, 0);
    ApplyTileTool(ToolTurn, tile, 15, 0);
    TileToPixels(tile, back);
    EXPECT_EQ(Copy(back), Copy(turned));
}
