// The game state of the run.
#include "base/game_state.h"

GameStateRecord GameState{};
bool GameInProgress = false, ResumeGame = false, GameOver = false, PlayerDying = false;
