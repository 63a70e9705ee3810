// The board: cells and their codes, the play screen, the status bar, the banners.
#pragma once
#include <cstdint>
#include <string>

#include "base/board_geometry.h"


// The code of the cell that holds pixel (x, y) as the game reads it: a code above 6 (a
// byte no tile has, kept as the level was loaded) is floor.
uint8_t CellAt(uint16_t x, uint16_t y);
// The byte the level holds for that cell, whatever it is (the editor moves it as it is).
uint8_t StoredCellAt(uint16_t x, uint16_t y);
void SetCell(uint16_t x, uint16_t y, uint8_t code);
void DrawCell(uint16_t x, uint16_t y, uint16_t code, bool moving, bool synchronised);
void DrawBoard();
void DrawBoardFrame();
void DrawPlayScreen();
void DrawNumber(uint16_t x, uint16_t y, int32_t value, uint8_t width);
void DrawLives(uint8_t n);
void Banner(uint16_t width, uint16_t message, bool save);
