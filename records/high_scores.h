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
// Reads the header, inserts the row and writes it back, all within one open, so a score
// that another station entered meanwhile stays in the table. False when the set could not
// be opened for writing or the write or the close failed; a file that is no level set
// (short, without the signature) is left alone and counts as no failure.
bool StoreHighScore(const HighScoreEntry& entry);
// Puts the new row into the table in its place: in front of the first row with a smaller
// score, behind equal ones; row 10 drops out.
void InsertHighScore(HighScoreEntry* rows, const HighScoreEntry& entry);
