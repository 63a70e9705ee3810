// A wall clock that runs with the emulated clock instead of the host's: it reads the date
// and time it was set to at the moment it was set, and runs on as the emulated clock does.
// The headless backend keeps one, and so does the game while a game is recorded, so that
// both show the program the same dates and times.
#pragma once
#include <cstdint>

struct EmulatedWallClock {
    int64_t startDays = 0;        // days since 1970-01-01 at baseUs
    int64_t startSeconds = 0;     // seconds of that day
    uint64_t baseUs = 0;          // the emulated clock when it was set
};

void SetWallClock(EmulatedWallClock& clock, int year, int month, int day, int hour, int minute,
                  int second, uint64_t nowUs);
void ReadWallClock(const EmulatedWallClock& clock, uint64_t nowUs, int& year, int& month, int& day,
                   int& hour, int& minute, int& second, int& hundredths);
