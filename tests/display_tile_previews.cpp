// The level miniature (every third pixel of every third row of each cell's tile, at a
// whole byte, nothing around it touched) and the magnified tile (7 x 7 blocks with the
// grid lines between them kept).
#include <gtest/gtest.h>

#include <cstring>

#include "display/tile_previews.h"
#include "tests/widgets_support.h"

namespace {

using Tiles = uint8_t[7][288];

void SetTilePixel(Tiles& tiles, int t, int x, int y, uint8_t colour) {
    for (int p = 0; p < 4; ++p) {
        uint8_t& b = tiles[t][y * 12 + p * 3 + x / 8];
        uint8_t bit = uint8_t(0x80 >> (x % 8));
        b = uint8_t(colour & (1 << p) ? b | bit : b & ~bit);
    }
}

uint8_t TilePixel(const Tiles& tiles, int t, int x, int y) {
    uint8_t colour = 0;
    for (int p = 0; p < 4; ++p)
        if (tiles[t][y * 12 + p * 3 + x / 8] & (0x80 >> (x % 8))) colour |= uint8_t(1 << p);
    return colour;
}

// Seven tiles that differ in every pixel the miniature keeps, and in most it drops.
void PatternTiles(Tiles& tiles) {
    for (int t = 0; t < 7; ++t)
        for (int y = 0; y < 24; ++y)
            for (int x = 0; x < 24; ++x) SetTilePixel(tiles, t, x, y, uint8_t((5 * t + x + 2 * y + x * y) % 16));
}

// The painted screen with the preview of grid at (left, top) drawn over it.
Screen ExpectedPreview(const Tiles& tiles, const uint8_t (&grid)[468], int left, int top) {
    Screen s = PatternScreen();
    for (int r = 0; r < 18; ++r)
        for (int c = 0; c < 26; ++c) {
            int code = grid[r * 26 + c];
            if (code > 6) code = 0;
            for (int k = 0; k < 8; ++k)
                for (int i = 0; i < 8; ++i) s.at(left + 8 * c + i, top + 8 * r + k) = TilePixel(tiles, code, 3 * i, 3 * k);
        }
    return s;
}

// Whatever the call left selected, the next ordinary drawing must reach all four planes.
void ExpectPlainDrawingAfterwards() {
    FillRect(0, 470, 7, 470, 13);
    EXPECT_EQ(PixelAt(3, 470), 13);
}

} // namespace

TEST(TilePreviews, TheMiniatureShowsEveryThirdPixelOfEachCellsTile) {
    Tiles tiles;
    PatternTiles(tiles);
    uint8_t grid[468];
    struct Case { const char* what; uint16_t x, y; int left; uint8_t (*code)(int); } cases[] = {
        {"all floor", 216, 224, 216, [](int) { return uint8_t(0); }},
        {"all codes", 216, 224, 216, [](int i) { return uint8_t((i * 5 + i / 26) % 7); }},
        {"x rounded down", 219, 224, 216, [](int i) { return uint8_t(i % 7); }},
        {"codes above 6 show tile 0", 0, 0, 0, [](int i) { return uint8_t(i % 3 ? 200 + i % 50 : i % 7); }},
        {"against the right edge", 439, 330, 432, [](int i) { return uint8_t(6 - i % 7); }},
    };
    for (const Case& c : cases) {
        for (int i = 0; i < 468; ++i) grid[i] = c.code(i);
        StartScreen();
        PaintScreen();
        DrawMazePreview(c.x, c.y, tiles, grid);
        ExpectScreen(ExpectedPreview(tiles, grid, c.left, c.y), c.what);
        ExpectPlainDrawingAfterwards();
    }
}

TEST(TilePreviews, OnlyPixelsOnTheThirdsReachTheMiniature) {
    struct Case { int x, y; int miniX, miniY; } cases[] = {
        {1, 1, -1, -1}, {3, 3, 1, 1}, {0, 0, 0, 0}, {21, 21, 7, 7}, {23, 23, -1, -1}, {22, 3, -1, -1}, {9, 18, 3, 6},
    };
    uint8_t grid[468] = {};
    for (const Case& c : cases) {
        Tiles tiles;
        std::memset(tiles, 0, sizeof tiles);
        SetTilePixel(tiles, 0, c.x, c.y, 14);
        StartScreen();
        DrawMazePreview(216, 224, tiles, grid);
        // Cell (0, 0) only: every cell shows the same tile.
        for (int k = 0; k < 8; ++k)
            for (int i = 0; i < 8; ++i)
                EXPECT_EQ(PixelAt(216 + i, 224 + k), i == c.miniX && k == c.miniY ? 14 : 0)
                    << "tile pixel (" << c.x << ", " << c.y << ") at miniature (" << i << ", " << k << ")";
    }
}

TEST(TilePreviews, TheMagnifiedTileKeepsTheLinesBetweenItsBlocks) {
    uint8_t pixels[576];
    for (int i = 0; i < 576; ++i) pixels[i] = uint8_t((i * 7 + i / 24) % 16);
    StartScreen();
    PaintScreen();
    InputTimeline clock;
    clock.Install();
    DrawMagnified(pixels);
    // One retrace wait, then 15 ms.
    EXPECT_GE(clock.ElapsedMs(), 15u);
    EXPECT_LE(clock.ElapsedMs(), 35u);
    Screen expected = PatternScreen();
    for (int r = 0; r < 24; ++r)
        for (int c = 0; c < 24; ++c)
            for (int dy = 0; dy < 7; ++dy)
                for (int dx = 0; dx < 7; ++dx) expected.at(208 + 8 * c + dx, 136 + 8 * r + dy) = pixels[r * 24 + c];
    ExpectScreen(expected, "magnified");
    ExpectPlainDrawingAfterwards();
}
