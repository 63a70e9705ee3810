// Time: a millisecond clock, the BIOS tick count and sleeping.
#pragma once
#include <cstdint>

// Milliseconds since the program started.
uint32_t TimerMilliseconds();
// The BIOS tick count at 0040:006C (18.2065 ticks a second since midnight).
uint32_t TimerTicks();
// Sleeps ms milliseconds (the window stays live meanwhile).
void TimerSleep(uint32_t ms);
// The same for a screen whose picture stays as it is for leftMs unless a key comes (a
// picture shown until a key or its time): a host on real time may sleep through all of it
// and end at input; TimerMilliseconds then tells how long it was. The runner and a
// recorded game sleep the ms.
void TimerSleepUntilInput(uint32_t ms, uint32_t leftMs);
