// Frames, panels, glyph and text buttons, tick boxes, menu bands and value boxes,
// against the pixels each must give.
#include <gtest/gtest.h>

#include <string>

#include "display/font.h"
#include "base/texts.h"
#include "tests/widgets_support.h"
#include "widgets/panels.h"

namespace {

// Checks widgets by building the whole expected screen in memory and comparing all 640 x 480
// pixels with those drawn, so a pixel outside the widget counts as much as one inside. The
// expected picture starts from GroundScreen and gets frame rings, fill and glyphs in that order,
// since later parts overwrite earlier ones. The widget itself is drawn on the screen StartGround
// prepares. No widget here is given colour 5, so a missed pixel stands out from a painted one.
constexpr uint8_t Ground = 5;   // the screen colour around the widgets under test

// The mode has to be set before PaintRect, which writes through the adapter. The painting leaves
// write mode 2 and a one-pixel bit mask behind, so the widgets start from registers set for
// something else.
void StartGround() {
    StartScreen();
    DescrambleTexts();
    PaintRect(0, 0, 639, 479, [](int, int) { return Ground; });
}

// Per ring: light on the top row up to the last-but-one pixel and on the left column up
// to the last-but-one row; dark on the whole right column and the whole bottom row.
void ExpectFrameRings(Screen& s, int x1, int y1, int x2, int y2, uint8_t light, uint8_t dark, int n) {
    // Dark is written after light and its loops include the last pixel, so the top right and
    // bottom left corners are dark. For (3, 200) to (4, 201) with one ring this leaves a single
    // light pixel, (3, 200), and three dark ones.
    for (int i = 0; i < n; ++i) {
        int l = x1 + i, t = y1 + i, r = x2 - i, b = y2 - i;
        for (int x = l; x < r; ++x) s.at(x, t) = light;
        for (int y = t; y < b; ++y) s.at(l, y) = light;
        for (int y = t; y <= b; ++y) s.at(r, y) = dark;
        for (int x = l; x <= r; ++x) s.at(x, b) = dark;
    }
}

Screen GroundScreen() {
    Screen s;
    for (uint8_t& p : s.pixels) p = Ground;
    return s;
}

// The pixels of glyph code drawn with its top left at (x, y), as a font row says.
void ExpectGlyph(Screen& s, int x, int y, uint8_t code, uint8_t colour) {
    // A glyph is 14 bytes, one per row, with bit 0x80 leftmost; code 31 starts at byte 434. Only
    // set bits are written, so a second copy lies over the first without erasing it. Nothing is
    // clipped, so the 8 x 14 cell must lie on the screen.
    for (int r = 0; r < 14; ++r)
        for (int c = 0; c < 8; ++c)
            if (TextFont[14 * code + r] & (0x80 >> c)) s.at(x + c, y + r) = colour;
}

} // namespace

TEST(Panels, FrameRings) {
    struct Case { int x1, y1, x2, y2; uint8_t light, dark, n; } cases[] = {
        {10, 10, 50, 30, 15, 8, 1},
        {100, 100, 163, 131, 8, 15, 2},    // sunken, the second ring one pixel inside
        {200, 50, 260, 90, 4, 4, 1},        // light = dark: a closed outline
        {3, 200, 4, 201, 15, 8, 1},
        {13, 300, 612, 477, 1, 14, 3},
    };
    for (const Case& c : cases) {
        StartGround();
        DrawFrame(uint16_t(c.x1), uint16_t(c.y1), uint16_t(c.x2), uint16_t(c.y2), c.light, c.dark, c.n);
        Screen expected = GroundScreen();
        ExpectFrameRings(expected, c.x1, c.y1, c.x2, c.y2, c.light, c.dark, c.n);
        ExpectScreen(expected, "frame at (" + std::to_string(c.x1) + ", " + std::to_string(c.y1) + ")");
        EXPECT_EQ(VgaPixel(c.x2, c.y1), c.dark) << "the top right corner is dark";
        EXPECT_EQ(VgaPixel(c.x1, c.y2), c.dark) << "the bottom left corner is dark";
    }
}

TEST(Panels, PanelFillsInsideItsRings) {
    // The fill's corners are written out rather than computed. Each ring takes a pixel from every
    // side, so the 8 x 8 panel with depth 3 keeps only 2 x 2, from (33, 303) to (34, 304).
    struct Case { int x1, y1, x2, y2; uint8_t light, dark, fill, depth; int fx1, fy1, fx2, fy2; } cases[] = {
        {0, 0, 23, 15, 15, 8, 7, 2, 2, 2, 21, 13},
        {216, 211, 423, 231, 15, 8, 9, 1, 217, 212, 422, 230},
        {30, 300, 37, 307, 8, 15, 0, 3, 33, 303, 34, 304},
    };
    for (const Case& c : cases) {
        StartGround();
        DrawPanel(uint16_t(c.x1), uint16_t(c.y1), uint16_t(c.x2), uint16_t(c.y2), c.light, c.dark, c.fill, c.depth);
        Screen expected = GroundScreen();
        ExpectFrameRings(expected, c.x1, c.y1, c.x2, c.y2, c.light, c.dark, c.depth);
        for (int y = c.fy1; y <= c.fy2; ++y)
            for (int x = c.fx1; x <= c.fx2; ++x) expected.at(x, y) = c.fill;
        ExpectScreen(expected, "panel at (" + std::to_string(c.x1) + ", " + std::to_string(c.y1) + ")");
    }
}

TEST(Panels, GlyphButtonsRaisedAndPressed) {
    // The high half of colours is for the label's first copy and the low half for the second, one
    // pixel right and down: 0xEC gives 14, then 12.
    struct Case { bool wide; uint8_t glyph, fill, colours; int w, h, labelX, labelY; } cases[] = {
        {true, GlyphTick, 11, 0xF0, 24, 16, 6, 3},
        {true, GlyphCross, 11, 0xEC, 24, 16, 6, 3},
        {false, GlyphArrowUp, 7, 0x70, 16, 24, 3, 7},
        {false, GlyphArrowDown, 7, 0x74, 16, 24, 3, 7},
    };
    const int x = 301, y = 157;
    for (const Case& c : cases) {
        for (bool raised : {true, false}) {
            StartGround();
            DrawGlyphButton(x, y, c.glyph, c.fill, c.colours, raised, c.wide);
            Screen expected = GroundScreen();
            // A pressed button swaps its light and dark edges and moves both copies of the label
            // by one. The pressed tick's first copy thus starts at (308, 161) and its second at
            // (309, 162).
            int off = raised ? 0 : 1;
            ExpectFrameRings(expected, x, y, x + c.w - 1, y + c.h - 1, raised ? 15 : 8, raised ? 8 : 15, 2);
            for (int yy = y + 2; yy <= y + c.h - 3; ++yy)
                for (int xx = x + 2; xx <= x + c.w - 3; ++xx) expected.at(xx, yy) = c.fill;
            ExpectGlyph(expected, x + c.labelX + off, y + c.labelY + off, c.glyph, c.colours >> 4);
            ExpectGlyph(expected, x + c.labelX + off + 1, y + c.labelY + off + 1, c.glyph, c.colours & 15);
            ExpectScreen(expected, std::string(c.wide ? "wide " : "tall ") + (raised ? "raised" : "pressed") +
                                       " glyph " + std::to_string(c.glyph));
        }
    }
    // Pressed, then raised again: exactly the first look.
    StartGround();
    DrawGlyphButton(x, y, GlyphTick, 11, 0xF0, true, true);
    Screen first = TakeScreen();
    // The pressed label reaches a pixel further right and down than the raised one and has other
    // colours, so the redraw must cover the whole face to match.
    DrawGlyphButton(x, y, GlyphTick, 11, 0xEC, false, true);
    DrawGlyphButton(x, y, GlyphTick, 11, 0xF0, true, true);
    EXPECT_EQ(CountDifferences(TakeScreen(), first), 0);
}

TEST(Panels, CheckBoxTickComesAndGoes) {
    StartGround();
    const int x = 77, y = 91;
    Screen empty = GroundScreen();
    ExpectFrameRings(empty, x, y, x + 15, y + 13, 8, 15, 1);
    for (int yy = y + 1; yy <= y + 12; ++yy)
        for (int xx = x + 1; xx <= x + 14; ++xx) empty.at(xx, yy) = 7;
    Screen ticked = empty;
    ExpectGlyph(ticked, x + 4, y + 3, GlyphTick, 1);   // plain style: glyph rows from y + 1

    // The steps share one screen with no fresh ground between them, so drawing the box empty has
    // to erase the tick left by the step before.
    struct Step { bool tick; const Screen* look; const char* what; } steps[] = {
        {false, &empty, "empty"}, {true, &ticked, "ticked"}, {false, &empty, "redrawn empty"}, {true, &ticked, "ticked again"},
    };
    for (const Step& s : steps) {
        DrawCheckBox(x, y, s.tick);
        ExpectScreen(*s.look, s.what);
    }
}

TEST(Panels, TextButtonCaptionCentredAndPressed) {
    const uint16_t message = 31;
    struct Case { uint16_t x1, x2; } cases[] = {{100, 199}, {300, 420}, {13, 90}};
    for (const Case& c : cases) {
        for (bool raised : {true, false}) {
            StartGround();
            DrawTextButton(c.x1, 200, c.x2, message, raised);
            Screen expected = GroundScreen();
            ExpectFrameRings(expected, c.x1, 200, c.x2, 223, raised ? 15 : 8, raised ? 8 : 15, 2);
            for (int yy = 202; yy <= 221; ++yy)
                for (int xx = c.x1 + 2; xx <= c.x2 - 2; ++xx) expected.at(xx, yy) = 7;
            std::string caption = GetMessage(message);
            int off = raised ? 0 : 1;
            // Halves the room left by 9 pixels per character, rounding down: a caption of 8
            // characters on 100 to 199 would start at 100 + (99 - 72) / 2 = 113, or at 114 when
            // pressed.
            int cx = c.x1 + (c.x2 - c.x1 - 9 * int(caption.size())) / 2 + off;
            for (size_t k = 0; k < caption.size(); ++k) {
                ExpectGlyph(expected, cx + 9 * int(k), 205 + off, uint8_t(caption[k]), 7);
                ExpectGlyph(expected, cx + 9 * int(k) + 1, 206 + off, uint8_t(caption[k]), raised ? 0 : 4);
            }
            ExpectScreen(expected, std::string(raised ? "raised" : "pressed") + " text button at " + std::to_string(c.x1));
        }
    }
}

TEST(Panels, MenuBands) {
    struct Case { uint16_t y, message; bool highlighted; } cases[] = {{234, 10, true}, {254, 11, false}, {414, 19, true}};
    for (const Case& c : cases) {
        StartGround();
        DrawMenuEntry(c.y, c.message, c.highlighted);
        Screen expected = GroundScreen();
        if (c.highlighted) {
            ExpectFrameRings(expected, 216, c.y - 3, 423, c.y + 17, 15, 8, 1);
            for (int yy = c.y - 2; yy <= c.y + 16; ++yy)
                for (int xx = 217; xx <= 422; ++xx) expected.at(xx, yy) = 9;
        } else {
            for (int yy = c.y - 3; yy <= c.y + 17; ++yy)
                for (int xx = 216; xx <= 423; ++xx) expected.at(xx, yy) = 7;
        }
        std::string text = GetMessage(c.message);
        int x = (639 - 9 * int(text.size())) / 2;
        for (size_t k = 0; k < text.size(); ++k) {
            // In a plain entry this copy has the band's own colour 7 and does not show on it; what
            // can be seen is the second copy, in 8.
            ExpectGlyph(expected, x + 9 * int(k), c.y, uint8_t(text[k]), c.highlighted ? 1 : 7);
            ExpectGlyph(expected, x + 9 * int(k) + 1, c.y + 1, uint8_t(text[k]), c.highlighted ? 15 : 8);
        }
        ExpectScreen(expected, "menu band at y " + std::to_string(c.y));
    }
}

TEST(Panels, ValueBoxShowsItsMessage) {
    struct Case { uint16_t x, y; uint8_t n; } cases[] = {{400, 150, 1}, {403, 170, 3}, {0, 0, 2}};
    for (const Case& c : cases) {
        StartGround();
        DrawValueBox(c.x, c.y, c.n);
        Screen expected = GroundScreen();
        ExpectFrameRings(expected, c.x, c.y, c.x + 89, c.y + 17, 8, 15, 1);
        for (int yy = c.y + 1; yy <= c.y + 16; ++yy)
            for (int xx = c.x + 1; xx <= c.x + 88; ++xx) expected.at(xx, yy) = 7;
        std::string text = GetMessage(uint16_t(100 + c.n));
        // Without this an empty message would leave only the bare box to compare, and the test
        // would pass without any text shown.
        ASSERT_FALSE(text.empty());
        for (size_t k = 0; k < text.size(); ++k) ExpectGlyph(expected, c.x + 5 + 8 * int(k), c.y + 2, uint8_t(text[k]), 1);
        ExpectScreen(expected, "value box " + std::to_string(c.n));
    }
}
