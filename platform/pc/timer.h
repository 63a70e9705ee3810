// Time: a millisecond clock, the BIOS tick count and sleeping.
#pragma once
#include <cstdint>

// Milliseconds since the program started.
uint32_t TimerMilliseconds();
// The BIOS tick count at 0040:006C (18.2065 ticks a second since midnight).
uint32_t TimerTicks();
// Sleeps ms milliseconds (the window stays live meanwhile).
void TimerSleep(uint32_t ms);
