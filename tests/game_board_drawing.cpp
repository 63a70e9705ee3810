// The status bar's numbers, the life icons and the game's banners, read back pixel by pixel.
#include <gtest/gtest.h>

#include <string>

#include "display/pictures.h"
#include "game/board.h"
#include "tests/game_support.h"
#include "tests/widgets_support.h"

namespace {

// The real sprite sheet, for the life icons.
void LoadGameLibrary() {
    DescrambleTexts();
    ProgramDir = MakeGameDirCopy();
    ASSERT_TRUE(LoadPictureLibrary());
}

} // namespace

TEST(StatusBar, NumbersAreRightAlignedCutAndCleared) {
    struct Case {
        uint16_t x, y;
        int32_t value;
        uint8_t width;
        std::string shown;
    } cases[] = {
        {78, 12, 7, 3, "  7"},
        {433, 12, 1234567, 6, "123456"},   // too long: only the first six characters
        {433, 12, 999999, 6, "999999"},
        {181, 12, 0, 3, "  0"},
        {315, 12, -42, 6, "   -42"},
        {100, 300, 5, 1, "5"},
    };
    for (const Case& k : cases) {
        StartScreen();
        PaintScreen();   // the field must be cleared, whatever lay there
        DrawNumber(k.x, k.y, k.value, k.width);
        Shot shot = TakeScreen().pixels;
        EXPECT_EQ(ReadNumberField(shot, k.x, k.y, k.width), k.shown) << k.value;
        // The cleared field is x to x + 8 width, y to y + 14; nothing else changes.
        for (int y = k.y - 1; y <= k.y + 15; ++y)
            for (int x = k.x - 1; x <= k.x + 8 * k.width + 1; ++x) {
                bool inside = x >= k.x && x <= k.x + 8 * k.width && y >= k.y && y <= k.y + 14;
                uint8_t px = ShotPixel(shot, x, y);
                if (!inside) {
                    ASSERT_EQ(px, PatternColour(x, y)) << k.value << " at " << x << "," << y;
                } else {
                    ASSERT_TRUE(px == 7 || px == 1) << k.value << " at " << x << "," << y;
                }
            }
    }
}

TEST(StatusBar, LivesShowAtMostFiveIconsOnAClearedBox) {
    LoadGameLibrary();
    const uint8_t* icon = SpriteSheetImage(18);
    struct Case { uint8_t before, lives; int icons; } cases[] = {
        {0, 10, 5}, {0, 5, 5}, {0, 3, 3}, {5, 0, 0}, {5, 2, 2}, {0, 255, 5},
    };
    for (const Case& k : cases) {
        StartScreen();
        PaintScreen();
        DrawLives(k.before);   // what the box showed before is cleared
        DrawLives(k.lives);
        Shot shot = TakeScreen().pixels;
        EXPECT_EQ(LifeIcons(shot), k.icons) << int(k.lives);
        // Each icon is sprite 18 over the grey panel at x = 501, 527, ...; the rest of the
        // inside of the box is grey.
        Screen expected = PatternScreen();
        for (int y = 7; y <= 32; ++y)
            for (int x = 498; x <= 632; ++x) expected.at(x, y) = 7;
        for (int i = 1; i <= k.icons; ++i) ExpectSprite(expected, icon, 475 + 26 * i, 8);
        for (int y = 8; y <= 31; ++y)
            for (int x = 500; x <= 630; ++x)
                ASSERT_EQ(ShotPixel(shot, x, y), expected.at(x, y)) << int(k.lives) << " at " << x << "," << y;
        // The bevel of the box, and nothing outside it.
        EXPECT_EQ(ShotPixel(shot, 498, 20), 15);
        EXPECT_EQ(ShotPixel(shot, 632, 20), 8);
        EXPECT_EQ(ShotPixel(shot, 497, 20), PatternColour(497, 20));
        EXPECT_EQ(ShotPixel(shot, 633, 20), PatternColour(633, 20));
    }
}

TEST(Banners, CoverTheirWidthAndComeOffExactly) {
    DescrambleTexts();
    struct Case { uint16_t width, message; int left, right; } cases[] = {
        {160, 90, 240, 400}, {160, 92, 240, 400}, {240, 93, 200, 440}, {272, 94, 184, 456}, {288, 95, 176, 464},
    };
    for (const Case& k : cases) {
        StartScreen();
        PaintScreen();
        Banner(k.width, k.message, true);
        Shot shot = TakeScreen().pixels;
        for (int y = 220; y <= 295; ++y)
            for (int x = k.left - 4; x <= k.right + 4; ++x) {
                bool inside = x >= k.left && x <= k.right && y >= 224 && y <= 291;
                if (!inside) {
                    ASSERT_EQ(ShotPixel(shot, x, y), PatternColour(x, y)) << k.width << " at " << x << "," << y;
                }
            }
        // Green edge, black ring, the raised light green panel, its grey ring.
        EXPECT_EQ(ShotPixel(shot, k.left, 224), 2);
        EXPECT_EQ(ShotPixel(shot, k.right, 291), 2);
        EXPECT_EQ(ShotPixel(shot, k.left + 1, 260), 0);
        EXPECT_EQ(ShotPixel(shot, k.right - 1, 260), 0);
        EXPECT_EQ(ShotPixel(shot, k.left + 12, 260), 15);
        EXPECT_EQ(ShotPixel(shot, k.right - 12, 260), 8);
        EXPECT_EQ(ShotPixel(shot, k.left + 14, 260), 10);
        EXPECT_EQ(ShotPixel(shot, k.left + 16, 260), 8);
        // The message in magenta on the band 244 to 272, inside the grey ring.
        int text = 0;
        for (int y = 241; y <= 274; ++y)
            for (int x = k.left + 17; x <= k.right - 17; ++x) text += ShotPixel(shot, x, y) == 5;
        EXPECT_GT(text, 40) << k.width;

        RestoreRect();
        Screen after = TakeScreen();
        int fx = 0, fy = 0;
        EXPECT_EQ(CountDifferences(after, PatternScreen(), &fx, &fy), 0) << k.width << " first at " << fx << "," << fy;
        EXPECT_EQ(RectSaveStack.Depth, 0);
    }
}

TEST(Banners, WithoutSaveLeaveTheStackToTheCaller) {
    // The ready banners: the caller saves the area once and shows three banners over it.
    DescrambleTexts();
    StartScreen();
    PaintScreen();
    SaveRect(240, 224, 400, 291, RectSaveHighBase, true);
    for (uint16_t m = 90; m <= 92; ++m) Banner(160, m, false);
    EXPECT_EQ(RectSaveStack.Depth, 1);
    RestoreRect();
    EXPECT_EQ(CountDifferences(TakeScreen(), PatternScreen()), 0);
}
