// The saved games: ten named slots in the saved-games file.
#pragma once
#include <cstdint>

// Kind 1 loads a slot and resumes its game, kind 2 saves the game in memory.
void SavedGamesScreen(uint8_t kind);
