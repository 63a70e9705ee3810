// Movement on the board: one-cell moves, the pursuers' choice of direction, random
// starts and the clear-of-figures test.
#pragma once
#include <cstdint>

#include "base/board_geometry.h"
#include "base/figure_frames.h"

bool TryMove(int16_t& x, int16_t& y, int16_t& dir, int16_t wanted, bool isPlayer);
void NextDir(int16_t& dir);
void RandomiseStarts();
bool IsClearOfFigures(int16_t x, int16_t y);
void ChoosePursuerDir(uint8_t i);
