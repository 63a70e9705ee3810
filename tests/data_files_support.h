// The data files the build makes for its game directory, by the names the build lists,
// and copies of exactly those (for the tests and the benchmarks alike).
#pragma once
#include <string>
#include <vector>

// The names in the build's list of data files; empty when the list cannot be read.
std::vector<std::string> GameDataFiles();
// Copies every listed data file from the game directory `from` into `dir` (which must
// exist); whatever else lies in `from` (settings, saved games, a log) stays behind. False
// when the list is empty or a file could not be copied.
bool CopyGameData(const std::string& dir, const std::string& from = BLUDISTE_GAME_DIR);
