// Glyph and string drawing with the built-in font (TextFont is generated from the art
// in assets/font.txt): the plain style and the shadowed, vertically stretched style.
#include "display/font.h"

#include "display/planar.h"
#include "base/texts.h"

namespace {
constexpr uint16_t GlyphRows = 14;
constexpr uint16_t PlainAdvance = 8, ShadowedAdvance = 9;
// The widest centred text that still starts on the screen: (639 - 9 * 71) div 2 = 0.
constexpr uint16_t LongestCentredText = 71;
} // namespace

void DrawGlyph(uint16_t x, uint16_t y, uint8_t code, uint8_t colour, uint8_t repeat) {
    if (repeat == 0) repeat = 1;
    const uint8_t* rows = TextFont + code * GlyphRows;
    for (uint16_t r = 0; r < GlyphRows; ++r)
        for (uint8_t k = 0; k < repeat; ++k) {
            DrawPattern(x, y, rows[r], colour);
            ++y;
        }
}

void DrawString(uint16_t x, uint16_t y, const std::string& text, uint8_t colours, uint8_t scale, bool centre) {
    SetWriteMode(2);
    if (centre) {
        // 9 pixels a character in both styles. A longer text than fits starts at the left
        // edge rather than at a wrapped-around x.
        uint16_t len = uint16_t(text.size());
        x = len > LongestCentredText ? 0 : uint16_t((639 - ShadowedAdvance * len) / 2);
    }
    uint8_t shadow = colours >> 4, ink = colours & 0x0F;
    for (unsigned char c : text) {
        if (scale >= 1) {
            // Drawn twice, one pixel apart: the shadow first, so the text colour wins
            // where both have ink.
            DrawGlyph(x, y, c, shadow, scale);
            DrawGlyph(uint16_t(x + 1), uint16_t(y + 1), c, ink, scale);
            x = uint16_t(x + ShadowedAdvance);
        } else {
            DrawGlyph(x, uint16_t(y + 1), c, ink, 1);
            x = uint16_t(x + PlainAdvance);
        }
    }
}

void DrawMessage(uint16_t x, uint16_t y, uint16_t n, uint8_t colours, uint8_t scale, bool centre) {
    if (n == 0) return;
    DrawString(x, y, GetMessage(n), colours, scale, centre);
}

void DrawDialogText(uint16_t y, uint16_t n, uint8_t colours) {
    DrawString(0, y, GetDialogText(n), colours, 1, true);
}
