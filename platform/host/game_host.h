// The game's host side: its command line, the game directory it plays from (the program
// itself takes no arguments; the host decides its ProgramDir), the player's directory
// prepared, a recording started, the terminal kept from the libraries' messages.
#pragma once
#include <string>

// Reads the command line and readies the host. False when the run ends here, with status:
// --help or --version answered, --prepare done, or the game cannot start.
bool StartGameHost(int argc, char** argv, int& status);
// The path the program sees as its own file: "bludiste" in the game directory.
std::string GameProgramPath();