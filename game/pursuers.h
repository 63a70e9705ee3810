// Movement on the board: one-cell moves, the pursuers' choice of direction, random
// starts and the test of a cell against the figures' rows and columns.
#pragma once
#include <cstdint>

#include "base/board_geometry.h"
#include "base/figure_frames.h"

// One cell from the corner (x, y) in direction wanted: true and (x, y) moved on, dir set to
// wanted, when the cell there is on the board and no wall (the player's passage is open to
// the player only); otherwise false and (x, y) and dir as they were.
bool TryMove(int16_t& x, int16_t& y, int16_t& dir, int16_t wanted, bool isPlayer);
// The next direction round: left, right, up, down, left again.
void NextDir(int16_t& dir);
// Every start of the current level that is not on a cell corner gets a random free cell
// (no wall, no other start) and a random direction; a board too full for that takes the
// first open cell, and one without any the top left cell.
void RandomiseStarts();
// True when the cell corner (x, y) is in no figure's column and no figure's row, however
// far away the figure is: a bonus item appears only on such a cell.
bool SharesNoLineWithFigures(int16_t x, int16_t y);
// Pursuer i (1-4) picks a random direction and walks it from its target cell; a reverse is
// set aside while the other directions are tried in turn, and taken only when none opens.
void ChoosePursuerDir(uint8_t i);
