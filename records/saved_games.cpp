// The saved-games screen is not part of this build: the menu entries return at once.
#include "records/saved_games.h"

void SavedGamesScreen(uint8_t) {}
