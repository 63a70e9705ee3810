// The 16 colours, fades, screen transitions and the timed splash screens.
#pragma once
#include <cstdint>

extern uint8_t TargetPalette[48];

enum FadeDirection : uint8_t { FadeToBlack = 0, FadeToTarget = 1 };
// Two steps of every colour component a displayed frame, until all have arrived.
void FadePalette(FadeDirection direction);
void SetPaletteEntry(uint8_t index, uint8_t red, uint8_t green, uint8_t blue, uint8_t restore);
void SetDacColour(uint8_t reg, uint8_t red, uint8_t green, uint8_t blue);
enum ScreenChange : uint8_t { HideScreen = 0, ShowScreen = 1 };
// ShowScreen: the pointer shown (with a mouse), the palette faded in. HideScreen: faded
// out, the pointer hidden, the screen cleared.
void ScreenTransition(ScreenChange change);
void ShowSplash(uint16_t ms);
