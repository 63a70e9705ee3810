// The drawn widgets every screen is built from: bevelled frames and panels, glyph and
// text buttons, the main menu's bands, tick boxes and value boxes.
#pragma once
#include <cstdint>

// n nested outlines: light on the left and top, dark on the right and bottom (the
// top-right and bottom-left corners dark). Leaves the pointer alone.
void DrawFrame(uint16_t x1, uint16_t y1, uint16_t x2, uint16_t y2, uint8_t light, uint8_t dark, uint8_t n);
// A frame of depth rings around an interior filled with fill. Leaves the pointer alone.
void DrawPanel(uint16_t x1, uint16_t y1, uint16_t x2, uint16_t y2, uint8_t light, uint8_t dark,
               uint8_t fill, uint8_t depth);
// A button labelled with one glyph: wide 24 x 16, else 16 x 24. Pressed swaps the edges
// and moves the label one pixel right and down.
void DrawGlyphButton(uint16_t x, uint16_t y, uint8_t glyph, uint8_t fill, uint8_t colours,
                     bool raised, bool wide);
// A grey button 24 pixels high labelled with catalogue message `message`.
void DrawTextButton(uint16_t x1, uint16_t y, uint16_t x2, uint16_t message, bool raised);
// One band of the main menu, (216, y - 3) to (423, y + 17), its message centred.
void DrawMenuEntry(uint16_t y, uint16_t message, bool highlighted);
// A sunken 16 x 14 box, with a blue tick when ticked.
void DrawCheckBox(uint16_t x, uint16_t y, bool ticked);
// A sunken 90 x 18 box showing catalogue message 100 + n. Leaves the pointer alone.
void DrawValueBox(uint16_t x, uint16_t y, uint8_t n);
