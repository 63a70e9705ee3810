// Tile pictures at other sizes: a whole level in miniature (each 24 x 24 cell as 8 x 8)
// and the tile editor's picture magnified (each pixel a 7 x 7 block).
#pragma once
#include <cstdint>

constexpr uint16_t PreviewWidth = 208, PreviewHeight = 144;
constexpr uint16_t MagnifiedLeft = 208, MagnifiedTop = 136;

// Draws a level's grid (18 rows of 26 cell codes) with its seven tiles as a 208 x 144
// picture whose top left corner is at (x rounded down to a multiple of 8, y): every third
// pixel of every third row of a tile, whole bytes per plane. A code above 6 shows tile 0,
// as the level shows once it is loaded for play. Leaves write mode 2 and map mask 0x0F.
void DrawMazePreview(uint16_t x, uint16_t y, const uint8_t (&tiles)[7][288], const uint8_t (&grid)[468]);

// Draws a 24 x 24 picture of colours 0 to 15 (24 rows of 24 bytes, top row first) at
// (208, 136): pixel (c, r) as the 7 x 7 block from (208 + 8 c, 136 + 8 r); the eighth
// column and row of each 8 x 8 pitch keep what they showed. Waits for the retrace first
// and 15 ms after; leaves the pointer alone, write mode 2 and map mask 0x0F.
void DrawMagnified(const uint8_t (&pixelGrid)[576]);
