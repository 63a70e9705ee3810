// Replaying a recorded game (--replay): its input handed to the program where the recording
// says, at the emulated clock and after the number of input polls it gives, its shots written
// where the game took them, and its end checked against the recording's. A program that has
// gone its own way (other polls at an input, another end) fails the run.
#pragma once
#include <cstdint>
#include <string>

// Reads the recording and readies the headless backend for it: the wall clock, the mouse
// and the network identity the game had. False with the reason in error.
bool PrepareReplay(const std::string& file, const std::string& outDir, std::string& error);
// The time hook of a replay: everything due is handed over; the result is when to call again.
uint64_t ReplayDue(uint64_t nowUs);
// At the end of the run: true when it ended as the recorded game did (a mismatch is told
// on stderr).
bool ReplayEndedAsRecorded();
