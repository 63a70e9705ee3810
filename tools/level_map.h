// The characters of a level map as the level sources draw it, and the player's reach over
// a grid: shared by the level-set generator and the tests that check levels.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

// '#' wall 4, '%' other wall 5, '=' player-only passage 6, '.' dot 1, 'o' big dot 2,
// '$' ten points 3, ' ' floor 0; the start marks 'P' and '1'-'4' stand on floor.
// -1 for any other character.
int MapCellCode(char c);
// 0 for 'P' (the player), 1-4 for the pursuers' marks, -1 otherwise.
int MapStartFigure(char c);
// Every cell of a 26 x 18 grid the player reaches from cell start (row-major): walls 4 and
// 5 stop him, the passage 6 does not.
std::vector<bool> PlayerReach(const uint8_t* grid, int start);
