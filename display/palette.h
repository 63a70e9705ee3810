// The 16 colours, fades, screen transitions and the timed splash screens.
#pragma once
#include <cstdint>

extern uint8_t TargetPalette[48];

void FadePalette(uint8_t direction);   // 0 to black, else to TargetPalette
void SetPaletteEntry(uint8_t index, uint8_t red, uint8_t green, uint8_t blue, uint8_t restore);
void SetDacColour(uint8_t reg, uint8_t red, uint8_t green, uint8_t blue);
void ScreenTransition(uint8_t show);
void ShowSplash(uint16_t ms);
