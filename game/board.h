// The board: cells and their codes, the play screen, the status bar, the banners.
#pragma once
#include <cstdint>
#include <string>

#include "base/board_geometry.h"
#include "records/level_set.h"

// The code of the cell that holds pixel (x, y) as the game reads it: a code above 6 (a
// byte no tile has, kept as the level was loaded) is floor. A pixel left of or above the
// board reads the first column or row, one right of or below it the last.
uint8_t CellAt(uint16_t x, uint16_t y);
// The byte the level holds for that cell, whatever it is (the editor moves it as it is).
uint8_t StoredCellAt(uint16_t x, uint16_t y);
// Stores code in that cell of the current level (drawing nothing).
void SetCell(uint16_t x, uint16_t y, uint8_t code);
// A 24 x 24 tile picture at (x, y), covering the cell (moving and synchronised as DrawSprite).
void DrawTile(uint16_t x, uint16_t y, const TileBitmap& tile, bool moving, bool synchronised);
// The current level's tile for a cell code at (x, y); a code without a tile draws tile 0.
void DrawCell(uint16_t x, uint16_t y, uint8_t code, bool moving, bool synchronised);
// Every cell of the current level in its place, no figure.
void DrawBoard();
// The raised screen border and the sunken well of the board (8, 40)-(631, 471).
void DrawBoardFrame();
// The frame, the status bar's four labelled number fields, the lives box and picture 11 in
// the board's well: the play screen before a level is drawn into it.
void DrawPlayScreen();
// value right-aligned in width characters at (x, y) on the status bar's grey, a wider
// value cut to the field.
void DrawNumber(uint16_t x, uint16_t y, int32_t value, uint8_t width);
// The lives box with n standing figures, at most five.
void DrawLives(uint8_t n);
// A banner width pixels wide centred over the board (rows 224-291) with message n; with
// save, what it covers is pushed onto the rectangle stack first (RestoreRect takes it off).
void Banner(uint16_t width, uint16_t message, bool save);
