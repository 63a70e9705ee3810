// The game state that lives for the whole run: read and written by the game, the saved
// games, the main menu and the level file dialog.
#pragma once
#include <cstdint>

#include "base/board_geometry.h"

// The highest score: the status field has six digits, and the next point starts at 1.
constexpr int32_t MaxScore = 999999;

// Index 0 of the pursuer arrays is unused: pursuers are numbered 1 to 4.
struct GameStateRecord {
    uint8_t BonusCount;
    int32_t Score;
    int16_t PlayerTargetX, PlayerTargetY;
    int16_t PlayerWantedDir;
    int16_t PlayerX, PlayerY;
    int16_t PlayerDir;
    int16_t PlayerFrame;
    uint8_t PlayerAtTarget;
    int16_t PursuerTargetX[5], PursuerTargetY[5];
    int16_t PursuerWantedDir[5];
    int16_t PursuerX[5], PursuerY[5];
    int16_t PursuerDir[5];
    int16_t PursuerFrame[5];
    int16_t PursuerSavedDir[5];
    uint8_t PursuerSubStep[5];
    uint8_t PursuerAtTarget[5];
    uint8_t SavesLeft;
    uint8_t PlayerSubStep;
    uint8_t LeftColour, RightColour;
    uint8_t EditorLevel;
    uint8_t ChosenLevel;
    uint8_t CurrentLevel;
    uint8_t LevelCount;
    uint8_t Lives;
    uint8_t Difficulty;
};

extern GameStateRecord GameState;
extern bool GameInProgress, ResumeGame, GameOver, PlayerDying;
