// The tile editor's tools: shifts, turns, mirrors, inversion, fill and replace on a
// picture of 24 x 24 pixels kept one byte a pixel, and its conversion from and to the
// four planes of a TileBitmap.
#pragma once
#include <cstdint>

#include "records/level_set.h"

constexpr uint16_t TileSide = 24, TilePixelCount = 576;
// Pixel (x, y) is byte 24 y + x, a colour 0 to 15.
using TilePixels = uint8_t[TilePixelCount];

// The tool buttons: 0 to 5 below the magnified view, 7 to 12 right of it. 2 and 9 are
// blank buttons that change nothing.
constexpr uint8_t ToolShiftLeft = 0, ToolInvert = 1, ToolBlankBelow = 2, ToolMirrorAcross = 3;
constexpr uint8_t ToolTurn = 4, ToolShiftRight = 5, ToolShiftUp = 7, ToolFillAll = 8;
constexpr uint8_t ToolBlankBeside = 9, ToolMirrorUpDown = 10, ToolReplace = 11, ToolShiftDown = 12;

// The colour of each pixel is the sum of 2^p over the planes p whose bit is set.
void TileToPixels(const TileBitmap& tile, TilePixels& pixels);
// Sets plane bit p of a pixel exactly when bit p of its colour is set (colours over 15
// keep their low four bits).
void PixelsToTile(const TilePixels& pixels, TileBitmap& tile);

// Tool id on the picture. Fill paints everything in the right colour; Replace turns the
// right colour into the left one. Ids that name no tool change nothing.
void ApplyTileTool(uint8_t id, TilePixels& pixels, uint8_t leftColour, uint8_t rightColour);
// The same on a tile in planes: converted, changed and converted back.
void ApplyTileTool(uint8_t id, TileBitmap& tile, uint8_t leftColour, uint8_t rightColour);
