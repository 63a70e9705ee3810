// The window every dialog opens in: a raised grey panel with a coloured title band.
#pragma once
#include <cstdint>
#include <string>

// The band's height in rows: most dialogs have the short one, the level dialog and the
// tile editor the tall one.
constexpr uint16_t ShortTitleBand = 14, TallTitleBand = 15;

// The panel (left, top) to (right, bottom); inside its rim a dark outline, the band of
// colour band and bandRows rows along the top, a dark line under it, and the title centred
// on the screen over the band in the shadowed style with colour byte titleColours.
void DrawTitledWindow(uint16_t left, uint16_t top, uint16_t right, uint16_t bottom, uint16_t bandRows,
                      uint8_t band, const std::string& title, uint8_t titleColours);
