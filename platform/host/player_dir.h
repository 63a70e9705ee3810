// The player's own game directory, prepared from the game's data files (a build's game
// directory or the installed ones) so that nothing of the player's is ever lost.
#pragma once
#include <string>
#include <vector>

// The header record of a level set: the first bytes of the file, which hold its title and
// its high-score table.
constexpr size_t LevelSetHeaderBytes = 2516;

struct PlayerDirReport {
    std::vector<std::string> notes;   // what was done that the player should know (UTF-8)
    std::string error;                // why it failed, when it did
};

// Brings every listed data file of source (a directory ending with '/') into player (the
// same), which is made when missing. A file is copied where it is missing, or where the
// shipped one differs and the player's holds nothing of his own:
// - a level set holds the player's high-score table in its header, and, once its title no
//   longer protects it, levels he saved into it. One that holds the shipped levels stays as
//   it is, whatever its header holds. Otherwise it is replaced only when its header is
//   byte for byte the shipped set's (a fresh header with the protected title), and else
//   the new set goes beside it as NAME01.BLD, NAME02.BLD, ... (the first name that is
//   free, already holds the new levels, or holds nothing of the player's either), and the
//   program's notice of it is armed (set_notice.h);
// - every other data file (the picture library, the read-me) is only read by the game and
//   follows the shipped one.
// Everything else in the directory (settings, saved games, his own sets) is never touched.
// Each copy is a new file renamed over the old, so a failed copy leaves the old one whole.
bool PreparePlayerDir(const std::string& source, const std::string& player,
                      const std::vector<std::string>& dataFiles, PlayerDirReport& report);
