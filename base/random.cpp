// A linear congruential generator; the high bits of its state give the draws.
#include "base/random.h"

#include "platform/pc/timer.h"

uint32_t RandSeed = 0;

void Randomize() {
    RandSeed = TimerTicks() * 1000u + TimerMilliseconds() % 1000u;
}

uint16_t Random(uint16_t n) {
    RandSeed = RandSeed * 134775813u + 1u;
    // The product of the state's high half and n: uniform without a modulo bias worth noting.
    return uint16_t((uint64_t(RandSeed) * n) >> 32);
}
