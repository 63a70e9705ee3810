// The built-in 8 x 14 font and the two text styles (plain; shadowed, stretched).
#pragma once
#include <cstdint>
#include <string>

constexpr uint8_t GlyphArrowLeft = 0x01, GlyphArrowRight = 0x06, GlyphArrowUp = 0x08;
constexpr uint8_t GlyphArrowDown = 0x0D, GlyphTick = 0x14, GlyphCross = 0x15;

extern const uint8_t TextFont[3584];

// Glyph code's 8 x 14 ink at (x, y) in colour, every row drawn repeat times (0 as 1); the
// rest of its box is left as it is.
void DrawGlyph(uint16_t x, uint16_t y, uint8_t code, uint8_t colour, uint8_t repeat);
// The code-page bytes of text from (x, y). colours holds the ink in its low nibble and,
// for scale 1 and more, the shadow in its high one: scale 0 is the plain style (8 pixels a
// character, ink only), scale k the shadowed style (9 pixels a character, rows drawn k
// times, the shadow one pixel up and left of the ink). With centre, x is ignored and the
// text centred on the screen at 9 pixels a character in both styles; one too long starts
// at the left edge.
void DrawString(uint16_t x, uint16_t y, const std::string& text, uint8_t colours, uint8_t scale, bool centre);
// Catalogue message n drawn as DrawString; message 0 draws nothing.
void DrawMessage(uint16_t x, uint16_t y, uint16_t n, uint8_t colours, uint8_t scale, bool centre);
// Dialog text n centred at y, shadowed style scale 1, in the given colour byte.
void DrawDialogText(uint16_t y, uint16_t n, uint8_t colours);
