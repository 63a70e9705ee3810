// The sprite frame a figure shows for its direction: the player has a pair of frames per
// direction, a pursuer one pair for left and up and one for right and down.
#pragma once
#include <cstdint>

#include "base/board_geometry.h"

inline uint8_t FrameForDir(int16_t dir, bool isPlayer) {
    if (isPlayer) return uint8_t(2 * dir + 2);
    if (dir == DirRight || dir == DirDown) return 2;
    return 0;
}
