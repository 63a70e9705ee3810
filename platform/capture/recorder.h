// Recording a game (bludiste --record). While a game is recorded the emulated PC runs on
// a clock of its own, as in the runner: it moves only where the program sleeps or waits
// idly for input, and it is paced against the host's clock so that it never runs ahead of
// it. The host's input reaches the emulated PC only where that clock moves on, and each is
// written down with the clock and the program's input polls at that point: where the
// runner's headless backend, moving its clock the same way, hands it over again.
#pragma once
#include <cstdint>
#include <string>

// Creates the recording at path (a new file) with the game's wall clock, mouse and network
// identity; the run's end is written when the process ends. False when it cannot be made.
bool RecorderStart(const std::string& path);
bool RecorderActive();

// The emulated PC's clock while recording (timer.cpp asks here instead of the backend).
uint64_t RecorderNowUs();
void RecorderSleepUntil(uint64_t t);
void RecorderIdleWait(uint64_t untilUs);
void RecorderWallClock(int& year, int& month, int& day, int& hour, int& minute, int& second,
                       int& hundredths);

// Host input on its way into the emulated PC: while recording it is held here (true) and
// handed over, and written down, when the emulated clock next moves on.
bool RecorderHoldsKey(uint16_t word);
bool RecorderHoldsMove(int x, int y);
bool RecorderHoldsButtons(uint16_t mask);
bool RecorderHoldsClose(int status);
bool RecorderHoldsScreenshot();
