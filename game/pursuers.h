// Movement on the board: one-cell moves, the pursuers' choice of direction, random
// starts, the clear-of-figures test and the standing frames.
#pragma once
#include <cstdint>

#include "base/board_geometry.h"

bool TryMove(int16_t& x, int16_t& y, int16_t& dir, int16_t wanted, bool isPlayer);
void NextDir(int16_t& dir);
uint8_t FrameForDir(int16_t dir, bool isPlayer);
void RandomiseStarts();
bool IsClearOfFigures(int16_t x, int16_t y);
void ChoosePursuerDir(uint8_t i);
