// Time for the program: milliseconds, the BIOS tick, sleeping, and the throttling of
// polls that find nothing, so that a busy-polling screen sleeps instead of burning the
// processor.
#include "platform/timer.h"

#include "platform/internal.h"

namespace {

// Idle polls since the program's own last sleep.
uint32_t IdlePolls = 0;

} // namespace

void PlatformSleepUntilUs(uint64_t t) {
    if (t > BackendNowUs()) IdlePolls = 0;
    BackendSleepUntilUs(t);
}

// The first poll after a sleep never waits: a delay-and-poll loop keeps its pace. A
// screen that only polls sees nothing new before input or the next displayed frame, so it
// sleeps until then: one wake-up a frame at most.
void PlatformIdlePoll() {
    if (IdlePolls < 2) ++IdlePolls;
    if (IdlePolls >= 2) BackendIdleWait(VgaNextRetraceUs());
}

void PlatformInputFound() { IdlePolls = 0; }

uint32_t TimerMilliseconds() { return uint32_t(BackendNowUs() / 1000); }

uint32_t TimerTicks() {
    int year, month, day, hour, minute, second, hundredths;
    BackendWallClock(year, month, day, hour, minute, second, hundredths);
    uint64_t centiseconds = ((uint64_t(hour) * 60 + minute) * 60 + second) * 100 + hundredths;
    // 18.2065 ticks a second.
    return uint32_t(centiseconds * 182065 / 1000000);
}

void TimerSleep(uint32_t ms) { PlatformSleepUntilUs(BackendNowUs() + uint64_t(ms) * 1000); }
