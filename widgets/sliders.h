// Sliders: a track between two arrow buttons with a knob, and the slider's own editing
// loop with auto-repeat and a blinking knob.
#pragma once
#include <cstdint>

// The slider at (x, y) to (x + 151, y + 15), knob at x + 31 + floor(79 value / max).
void DrawSlider(uint16_t x, uint16_t y, uint8_t value, uint8_t max);
// Edits value between min and max until Enter, Escape or a click outside the slider;
// returns the value reached (there is no cancel).
uint8_t EditSlider(uint16_t x, uint16_t y, uint8_t min, uint8_t max, uint8_t value);
