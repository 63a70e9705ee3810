// Sprites at any pixel column, moving sprites with their saved background, the tile
// sprite, and capture / restore of a box.
#include <gtest/gtest.h>

#include "tests/widgets_support.h"

TEST(Sprites, DrawnAtEveryPixelColumn) {
    TestSpriteSheet sheet;
    // Columns 5, 7, 13 and 611 put the sprite off a byte boundary; 0, 8 and 608 put it on one.
    // With 24 rows, y 456 ends on the last screen row, 479.
    struct Case { uint16_t x, y, n; } cases[] = {
        {5, 10, 0}, {0, 0, 1}, {7, 100, 2}, {8, 200, 3}, {13, 456, 4}, {608, 300, 5}, {611, 31, 6},
    };
    for (const Case& c : cases) {
        StartScreen();
        PaintScreen();
        DrawSprite(c.x, c.y, c.n, SpriteSave, false, false);
        Screen expected = PatternScreen();
        ExpectSprite(expected, sheet.Image(c.n), c.x, c.y);
        ExpectScreen(expected, "sprite at x " + std::to_string(c.x));
    }
}

TEST(Sprites, MovingDrawSavesTheByteAlignedBox) {
    TestSpriteSheet sheet;
    // boxLeft is x rounded down to a multiple of 8: 13 gives 8, 607 gives 600. The box is 32
    // columns wide so that 24 sprite pixels fit at any shift.
    struct Case { uint16_t x, y; uint16_t boxLeft; } cases[] = {
        {5, 200, 0}, {13, 40, 8}, {0, 0, 0}, {607, 456, 600},
    };
    for (const Case& c : cases) {
        StartScreen();
        PaintScreen();
        // A moving draw first puts the recorded background back, so it needs a valid record. This
        // one is taken from the untouched pattern, so restoring it alters nothing.
        CaptureUnder(300, 300, SpriteSave);
        DrawSprite(c.x, c.y, 2, SpriteSave, true, false);
        // A screen row is 80 bytes of 8 pixels: x 13, y 40 gives 40 * 80 + 1 = 3201.
        EXPECT_EQ(SpriteSave.LocationOffset, c.y * 80 + c.boxLeft / 8) << "x " << c.x;
        EXPECT_EQ(SpriteSave.LocationSegment, 0xA000);
        for (uint8_t m : SpriteSave.Mask) ASSERT_EQ(m, 0xFF);
        // The record holds the clean background of columns boxLeft to boxLeft + 31.
        for (int r = 0; r < 24; ++r)
            for (int col = 0; col < 32; ++col) {
                uint8_t colour = 0;
                // Each row takes 16 bytes, 4 per plane. Row 2, plane 1, column 13 is byte 32 + 4 +
                // 1 = 37, bit 0x04.
                for (int p = 0; p < 4; ++p)
                    if (SpriteSave.Planes[16 * r + 4 * p + col / 8] & (0x80 >> (col % 8))) colour |= uint8_t(1 << p);
                ASSERT_EQ(colour, PatternColour(c.boxLeft + col, c.y + r)) << "x " << c.x << " row " << r << " col " << col;
            }
        Screen expected = PatternScreen();
        ExpectSprite(expected, sheet.Image(2), c.x, c.y);
        ExpectScreen(expected, "moving sprite at x " + std::to_string(c.x));
    }
}

TEST(Sprites, MovingSpriteLeavesNoTraces) {
    TestSpriteSheet sheet;
    StartScreen();
    PaintScreen();
    // The repeated (5, 380) redraws in place. From x 40 to 39 the box jumps from column 40 to 32,
    // while 70 to 71 stays in the box at 64.
    struct Step { uint16_t x, y, n; } path[] = {
        {0, 376, 0}, {5, 380, 1}, {5, 380, 1}, {13, 384, 2}, {40, 392, 3}, {39, 391, 3}, {70, 360, 4}, {71, 360, 4},
    };
    CaptureUnder(0, 376, SpriteSave);
    for (const Step& s : path) {
        DrawSprite(s.x, s.y, s.n, SpriteSave, true, true);
        Screen expected = PatternScreen();
        ExpectSprite(expected, sheet.Image(s.n), s.x, s.y);
        ExpectScreen(expected, "after the move to x " + std::to_string(s.x));
    }
    RestoreUnder(SpriteSave);
    ExpectScreen(PatternScreen(), "after RestoreUnder");
}

TEST(Sprites, CaptureThenRestoreChangesNothing) {
    TestSpriteSheet sheet;
    StartScreen();
    PaintScreen();
    CaptureUnder(101, 77, SpriteSave);
    RestoreUnder(SpriteSave);
    ExpectScreen(PatternScreen(), "restore right after capture");
    // A sprite drawn unmoved over the captured box goes when the box is put back.
    DrawSprite(101, 77, 5, SpriteSave, false, false);
    // Both sprites lie inside the captured columns 96 to 127, and an unmoved draw leaves the
    // record alone, so one restore removes both.
    DrawSprite(96, 77, 6, SpriteSave, false, false);
    RestoreUnder(SpriteSave);
    ExpectScreen(PatternScreen(), "restore after drawing over the box");
}

TEST(Sprites, TileSpriteCoversItsWholeSquare) {
    StartScreen();
    // At 616 the tile ends on the last column, 639; a fourth byte would already belong to the next
    // row.
    uint16_t xs[] = {0, 3, 9, 616};
    for (uint16_t x : xs) {
        // Unmoved draws leave the previous tile standing, so each round needs the pattern painted
        // again.
        PaintScreen();
        // A tile that also uses colour 0, which must replace the background too.
        MakeSprite(TileSprite, [](int, int) { return true; }, [](int r, int c) { return uint8_t((r + c) % 4 == 0 ? 0 : (r * 3 + c) % 16); });
        DrawSprite(x, 120, TileSpriteNumber, SpriteSave, false, false);
        Screen expected = PatternScreen();
        for (int r = 0; r < 24; ++r)
            for (int c = 0; c < 24; ++c) expected.at(x + c, 120 + r) = uint8_t((r + c) % 4 == 0 ? 0 : (r * 3 + c) % 16);
        ExpectScreen(expected, "tile at x " + std::to_string(x));
    }
}

// Everything that draws here hands back write mode 2 and all planes, which the next
// masked byte relies on.
TEST(Sprites, LeaveWriteModeTwoWithAllPlanes) {
    TestSpriteSheet sheet;
    struct Case {
        const char* what;
        std::function<void()> op;
    } cases[] = {
        {"DrawSprite", [] { DrawSprite(30, 30, 1, SpriteSave, false, true); }},
        {"moving DrawSprite",
         [] {
             CaptureUnder(30, 30, SpriteSave);
             DrawSprite(40, 30, 1, SpriteSave, true, false);
         }},
        {"CaptureUnder", [] { CaptureUnder(30, 30, SpriteSave); }},
        {"RestoreUnder",
         [] {
             CaptureUnder(30, 30, SpriteSave);
             RestoreUnder(SpriteSave);
         }},
        {"SaveRect", [] { SaveRect(0, 0, 100, 10, 0, false); }},
        {"RestoreRect",
         [] {
             // RestoreRect takes no arguments and relies on the preceding SaveRect.
             SaveRect(0, 0, 100, 10, 0, false);
             RestoreRect();
         }},
        {"DrawFigures",
         [] {
             DrawFigures({{100, 100, 0}, {10, 10, 1}, {40, 10, 2}, {70, 10, 3}, {100, 10, 4}}, false, false);
         }},
        {"EraseFigures",
         [] {
             DrawFigures({{100, 100, 0}, {10, 10, 1}, {40, 10, 2}, {70, 10, 3}, {100, 10, 4}}, false, false);
             EraseFigures();
         }},
    };
    for (const Case& c : cases) {
        StartScreen();
        PaintScreen();
        c.op();
        // Byte 50 of row 400 holds columns 400 to 407, clear of all the drawing above. In write
        // mode 2 the value 9 is a colour: it sets planes 0 and 3 and clears 1 and 2, so a wrong
        // mode or a disabled plane shows up as another colour.
        PlotMaskedByte(uint16_t(400 * 80 + 50), 0xFF, 9);
        for (int x = 400; x < 408; ++x) EXPECT_EQ(VgaPixel(x, 400), 9) << c.what;
    }
}
