// The game state that lives for the whole run: read and written by the game, the saved
// games, the main menu and the level file dialog.
#pragma once
#include <cstdint>

#include "base/board_geometry.h"
#include "base/figure_frames.h"

// The highest score: the status field has six digits, and the next point starts at 1.
constexpr int32_t MaxScore = 999999;

// Where a figure stands and goes: figure 0 is the player, 1 to 4 the pursuers, as in a
// level's starts and a saved game's positions.
struct FigurePlacement {
    int16_t TargetX, TargetY;   // the cell corner it is walking to
    int16_t WantedDir;          // the direction asked for at the next corner
    int16_t X, Y;
    int16_t Dir;
    int16_t Frame;
    int16_t SavedDir;   // a pursuer's wanted reverse, set aside while it tries others
    uint8_t SubStep;
    uint8_t AtTarget;
};

struct GameStateRecord {
    uint8_t BonusCount;
    int32_t Score;
    FigurePlacement Figures[FigureCount];
    uint8_t SavesLeft;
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

// Lives by difficulty: 1 -> 3, 2 -> 5, 3 -> 10, anything else 5.
uint8_t LivesForDifficulty(uint8_t difficulty);
// No score, the difficulty and its lives.
void SetScoreAndLives(uint8_t difficulty);
// A whole new game: SetScoreAndLives, three saves, no bonus item yet, no death under way.
void SetUpNewGame(uint8_t difficulty);
// No game in progress, none to resume, none over, no death under way: as at start-up.
void ResetRunState();
// Every figure's target cell and wanted direction from its start (0 the player), the
// direction as the game plays it (PlayDirection).
void AimFiguresAt(const StartPosition (&starts)[FigureCount]);
// Every figure stands on its target cell, facing its wanted direction.
void PutFiguresOnTargets();
