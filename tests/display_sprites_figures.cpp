// The five figures composed in hidden memory: overlaps in slot order in every box, no
// traces, frames that change nothing, first frames, the eaten-dot tile, erasing.
#include <gtest/gtest.h>

#include <string>

#include "tests/widgets_support.h"

namespace {

struct Figure { uint16_t x, y, n; };
using Frame = Figure[5];   // slots 0 to 3 the pursuers, 4 the player

void Draw(const Frame& f, bool moving, bool vsync = false) {
    // Figure 0, the player, is slot 4; figure k + 1 slot k.
    FigureImage figures[FigureCount];
    for (int j = 0; j < 5; ++j) figures[(j + 1) % FigureCount] = {f[j].x, f[j].y, f[j].n};
    DrawFigures(figures, moving, vsync);
}

// The background with every visible figure over it, the higher slot on top.
Screen Expected(const Screen& background, const TestSpriteSheet& sheet, const Frame& f) {
    Screen s = background;
    for (int j = 0; j < 5; ++j)
        if (f[j].y < 480) ExpectSprite(s, sheet.Image(f[j].n), f[j].x, f[j].y);
    return s;
}

// Figures that start apart, close in on each other until they all overlap, then scatter;
// steps of up to 50 pixels, unaligned columns, sprites changing every frame.
const Frame Scene[] = {
    {{40, 40, 0}, {100, 40, 1}, {160, 40, 2}, {220, 40, 3}, {150, 80, 4}},
    {{44, 42, 1}, {90, 44, 2}, {154, 46, 3}, {214, 40, 4}, {140, 70, 5}},
    {{50, 44, 2}, {70, 46, 3}, {150, 50, 4}, {200, 44, 5}, {120, 60, 6}},
    {{56, 46, 3}, {62, 48, 4}, {130, 56, 5}, {170, 48, 6}, {90, 52, 7}},
    {{60, 48, 4}, {58, 50, 5}, {100, 56, 6}, {130, 50, 7}, {64, 50, 0}},
    {{60, 48, 4}, {61, 49, 6}, {70, 56, 7}, {80, 50, 0}, {62, 51, 1}},
    {{20, 30, 5}, {100, 90, 7}, {40, 100, 0}, {120, 40, 1}, {70, 20, 2}},
};

} // namespace

TEST(Figures, OverlapsInSlotOrderWithoutTraces) {
    TestSpriteSheet sheet;
    StartScreen();
    PaintScreen();
    const Screen background = PatternScreen();
    for (size_t k = 0; k < std::size(Scene); ++k) {
        Draw(Scene[k], k != 0, k % 2 == 1);
        ExpectScreen(Expected(background, sheet, Scene[k]), "frame " + std::to_string(k));
    }
    EraseFigures();
    ExpectScreen(background, "after EraseFigures");
}

TEST(Figures, FrameWithoutMovementChangesNothing) {
    TestSpriteSheet sheet;
    const Frame* frames[] = {&Scene[0], &Scene[5]};   // apart, and all overlapping
    for (const Frame* f : frames) {
        StartScreen();
        PaintScreen();
        Draw(*f, false);
        Draw(*f, true);
        Screen before = TakeScreen();
        Draw(*f, true, true);
        EXPECT_EQ(CountDifferences(TakeScreen(), before), 0);
    }
}

TEST(Figures, FirstFrameComposesOnlyTheNewBoxes) {
    TestSpriteSheet sheet;
    StartScreen();
    PaintScreen();
    for (int k = 0; k < 3; ++k) Draw(Scene[k], k != 0);
    // A new screen is drawn; the figures of the last scene are gone with the old one.
    auto otherColour = [](int x, int y) { return uint8_t((x / 3 + 5 * y) % 16); };
    PaintRect(0, 0, 639, 479, otherColour);
    Screen fresh = TakeScreen();
    const Frame next = {{400, 300, 0}, {440, 300, 1}, {480, 300, 2}, {520, 300, 3}, {450, 400, 4}};
    Draw(next, false);
    ExpectScreen(Expected(fresh, sheet, next), "first frame of the new scene");
    for (int j = 0; j < 5; ++j) {
        EXPECT_EQ(FigureSlots[j].BoxLeft, next[j].x & ~7) << "slot " << j;
        EXPECT_EQ(FigureSlots[j].BoxWidth, 4) << "slot " << j;
        EXPECT_EQ(FigureSlots[j].BoxTop, next[j].y) << "slot " << j;
        EXPECT_EQ(FigureSlots[j].BoxHeight, 24) << "slot " << j;
    }
}

TEST(Figures, ParkedPlayerStaysOutOfSight) {
    TestSpriteSheet sheet;
    StartScreen();
    PaintScreen();
    const Screen background = PatternScreen();
    Frame f = {{120, 360, 0}, {496, 392, 1}, {240, 392, 2}, {376, 360, 3}, {608, 480, 4}};
    for (int k = 0; k < 6; ++k) {
        Draw(f, k != 0, true);
        ExpectScreen(Expected(background, sheet, f), "frame " + std::to_string(k));
        for (int j = 0; j < 4; ++j) f[j].x = uint16_t(f[j].x + (j % 2 ? -6 : 6));
    }
}

// After the player has eaten a dot, the floor tile drawn at (128, 480) becomes the
// background the player leaves behind.
TEST(Figures, TileInThePlayersSaveAreaIsLeftBehind) {
    TestSpriteSheet sheet;
    StartScreen();
    PaintScreen();
    Frame f = {{40, 40, 0}, {100, 40, 1}, {160, 40, 2}, {220, 40, 3}, {200, 112, 4}};
    Draw(f, false);
    MakeSprite(TileSprite, [](int, int) { return true; }, [](int r, int c) { return uint8_t(r / 6 + c / 6 + 1); });
    DrawSprite(128, 480, TileSpriteNumber, SpriteSave, false, false);
    f[4].x = 206;
    Draw(f, true);
    Screen expected = PatternScreen();
    for (int r = 0; r < 24; ++r)
        for (int c = 0; c < 24; ++c) expected.at(200 + c, 112 + r) = uint8_t(r / 6 + c / 6 + 1);
    ExpectScreen(Expected(expected, sheet, f), "the player one step on");
}
