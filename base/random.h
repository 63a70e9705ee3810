// The pseudo-random generator: uniform integers 0 to n - 1, reseeded from the time of day.
#pragma once
#include <cstdint>

extern uint32_t RandSeed;

// Reseeds from the time of day (the BIOS tick count and the millisecond clock).
void Randomize();
// A uniform integer 0 to n - 1 (0 when n is 0).
uint16_t Random(uint16_t n);
