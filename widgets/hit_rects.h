// The rectangles a click is tested against, shared with the drawing of what they cover.
#pragma once
#include <cstdint>

// Left to Right and Top to Bottom, edges included.
struct ScreenRect {
    uint16_t Left, Top, Right, Bottom;
};

constexpr bool IsInside(const ScreenRect& r, uint16_t x, uint16_t y) {
    return r.Left <= x && x <= r.Right && r.Top <= y && y <= r.Bottom;
}

// What a glyph button drawn at (x, y) covers (DrawGlyphButton): wide 24 x 16, else 16 x 24.
constexpr ScreenRect GlyphButtonRect(uint16_t x, uint16_t y, bool wide) {
    return {x, y, uint16_t(x + (wide ? 23 : 15)), uint16_t(y + (wide ? 15 : 23))};
}
