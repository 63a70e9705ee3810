// The game state of the run and the ways it is set up.
#include "base/game_state.h"

GameStateRecord GameState{};
bool GameInProgress = false, ResumeGame = false, GameOver = false, PlayerDying = false;

uint8_t LivesForDifficulty(uint8_t difficulty) {
    switch (difficulty) {
    case 1: return 3;
    case 3: return 10;
    default: return 5;
    }
}

void SetScoreAndLives(uint8_t difficulty) {
    GameState.Score = 0;
    GameState.Difficulty = difficulty;
    GameState.Lives = LivesForDifficulty(difficulty);
}

// Resets the run's counters and PlayerDying only; the figures, the level numbers and the other
// three flags keep their values.
void SetUpNewGame(uint8_t difficulty) {
    SetScoreAndLives(difficulty);
    GameState.SavesLeft = 3;
    GameState.BonusCount = 0;
    PlayerDying = false;
}

void ResetRunState() { GameInProgress = ResumeGame = GameOver = PlayerDying = false; }

// Sets only targets and wanted directions. X, Y and Dir keep their old values until
// PutFiguresOnTargets copies these over, so placing figures at their starts takes both calls, this
// one first.
void AimFiguresAt(const StartPosition (&starts)[FigureCount]) {
    for (uint8_t i = 0; i < FigureCount; ++i) {
        FigurePlacement& f = GameState.Figures[i];
        f.TargetX = starts[i].X;
        f.TargetY = starts[i].Y;
        // A stored direction of 0 or 7 becomes DirLeft here; the start itself is not changed.
        f.WantedDir = PlayDirection(starts[i].Direction);
    }
}

void PutFiguresOnTargets() {
    for (FigurePlacement& f : GameState.Figures) {
        f.X = f.TargetX;
        f.Y = f.TargetY;
        f.Dir = f.WantedDir;
    }
}
