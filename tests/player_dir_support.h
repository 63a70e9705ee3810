// What a player leaves in his game directory, made as the game makes it: a score entered
// into a level set's table.
#pragma once
#include <cstdint>
#include <string>

// Enters the score into the table of the level set `set` in dir (no trailing '/') as the
// game enters one, under the name "Eva".
void EnterScore(const std::string& dir, const std::string& set, int32_t score);
