// The page's host side: no command line and no player's directory to prepare; the game
// directory is the page's own (web_backend.cpp), its files kept in the browser's storage.
#include "platform/host/game_host.h"

bool StartGameHost(int, char**, int&) { return true; }
