// The board: cells and their codes, the play screen, the status bar, the banners.
#pragma once
#include <cstdint>
#include <string>

#include "base/board_geometry.h"
#include "records/level_set.h"


uint8_t CellAt(uint16_t x, uint16_t y);
void SetCell(uint16_t x, uint16_t y, uint8_t code);
// A 24 x 24 tile picture at (x, y), covering the cell (moving and synchronised as DrawSprite).
void DrawTile(uint16_t x, uint16_t y, const TileBitmap& tile, bool moving, bool synchronised);
// The current level's tile for a cell code at (x, y); a code without a tile draws a floor.
void DrawCell(uint16_t x, uint16_t y, uint8_t code, bool moving, bool synchronised);
void DrawBoard();
void DrawBoardFrame();
void DrawPlayScreen();
void DrawNumber(uint16_t x, uint16_t y, int32_t value, uint8_t width);
void DrawLives(uint8_t n);
void Banner(uint16_t width, uint16_t message, bool save);
