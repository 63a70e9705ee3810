// The high-score table of a level set: the name dialog after a good game, and the
// full-screen table with its walking figures.
#pragma once
#include <cstdint>
#include <string>

struct HighScoreEntry;

void EnterHighScore();
void ShowHighScores();

// s padded with blanks to n characters; a longer s stays whole.
std::string PadRight(const std::string& s, size_t n);
// One row of the table as the screen shows it (56 characters, more for a long score).
std::string HighScoreRowText(const HighScoreEntry& row);
// Puts the new row into the table in its place: in front of the first row with a smaller
// score, behind equal ones; row 10 drops out.
void InsertHighScore(HighScoreEntry* rows, const HighScoreEntry& entry);
