// The built-in 8 x 14 font and the two text styles (plain; shadowed, stretched).
#pragma once
#include <cstdint>
#include <string>

constexpr uint8_t GlyphArrowLeft = 0x01, GlyphArrowRight = 0x06, GlyphArrowUp = 0x08;
constexpr uint8_t GlyphArrowDown = 0x0D, GlyphTick = 0x14, GlyphCross = 0x15;

extern const uint8_t TextFont[3584];

void DrawGlyph(uint16_t x, uint16_t y, uint8_t code, uint8_t colour, uint8_t repeat);
void DrawString(uint16_t x, uint16_t y, const std::string& text, uint8_t colours, uint8_t scale, bool centre);
void DrawMessage(uint16_t x, uint16_t y, uint16_t n, uint8_t colours, uint8_t scale, bool centre);
// Dialog text n centred at y, shadowed style scale 1, in the given colour byte.
void DrawDialogText(uint16_t y, uint16_t n, uint8_t colours);
