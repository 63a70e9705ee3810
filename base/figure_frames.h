// The five figures and their sprite frames: the frame numbers are fixed by the sprite
// sheet (assets/sprites.txt).
#pragma once
#include <cstdint>

#include "base/board_geometry.h"

// Figure 0 is the player, 1 to 4 the pursuers.
constexpr uint8_t FigureCount = 5, PlayerFigure = 0;

constexpr uint8_t FrameIdleFirst = 14, IdleFrameCount = 7;   // 14-20: the player idling
constexpr uint8_t FrameStanding = 18;                        // the player at rest, the lives
constexpr uint8_t FrameDyingFirst = 21, FrameDyingSound = 26, FrameDyingLast = 27;
constexpr uint8_t FrameBonusFirst = 28, BonusFrameCount = 4;   // 28-31: the bonus items
constexpr uint8_t HarmlessFrameOffset = 32;                    // 32-35: the pursuers, harmless

// The frame a figure shows for its direction: the player has a pair of frames per
// direction from 4 (left) to 11 (down), a pursuer the pair 0-1 for left and up and 2-3 for
// right and down.
inline uint8_t FrameForDir(int16_t dir, bool isPlayer) {
    if (isPlayer) return uint8_t(2 * dir + 2);
    if (dir == DirRight || dir == DirDown) return 2;
    return 0;
}
