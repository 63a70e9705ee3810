// Movement on the board: one-cell moves, the pursuers' choice of direction, random
// starts and the test of a cell against the figures' rows and columns.
#pragma once
#include <cstdint>

#include "base/board_geometry.h"
#include "base/figure_frames.h"

bool TryMove(int16_t& x, int16_t& y, int16_t& dir, int16_t wanted, bool isPlayer);
void NextDir(int16_t& dir);
void RandomiseStarts();
// True when the cell corner (x, y) is in no figure's column and no figure's row, however
// far away the figure is: a bonus item appears only on such a cell.
bool SharesNoLineWithFigures(int16_t x, int16_t y);
void ChoosePursuerDir(uint8_t i);
