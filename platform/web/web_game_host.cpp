// The page's host side: no command line and no player's directory to prepare; the game
// directory is the page's own (web_backend.cpp), its files kept in the browser's storage.
#include "platform/backend.h"
#include "platform/host/game_host.h"

bool StartGameHost(int, char**, int&) { return true; }

// The page's files are the browser's, and no newer game ever puts a set beside them.
std::string BackendNewLevelSet() { return ""; }
void BackendNewLevelSetTold() {}
