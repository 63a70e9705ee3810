// Time for the program: milliseconds, the BIOS tick, sleeping, and the throttling of
// polls that find nothing, so that a busy-polling screen sleeps instead of burning the
// processor.
#include "platform/pc/timer.h"

#include "platform/capture/recorder.h"
#include "platform/internal.h"
#include "platform/pc/observe.h"

namespace {

// Idle polls since the program's own last sleep.
uint32_t IdlePolls = 0;
// Every poll of the keyboard or the mouse the program has made.
uint64_t Polls = 0;
// Polls in a row that found nothing, whether time passed between them or not.
uint64_t EmptyPolls = 0;

} // namespace

// The emulated clock is the backend's, or the recorder's while a game is recorded.
uint64_t PlatformNowUs() { return RecorderActive() ? RecorderNowUs() : BackendNowUs(); }

void PlatformClockSleepUntil(uint64_t t) {
    if (RecorderActive()) RecorderSleepUntil(t);
    else BackendSleepUntilUs(t);
}

void PlatformIdleWait(uint64_t untilUs) {
    if (RecorderActive()) RecorderIdleWait(untilUs);
    else BackendIdleWait(untilUs);
}

void PlatformWallClock(int& year, int& month, int& day, int& hour, int& minute, int& second,
                       int& hundredths) {
    if (RecorderActive()) RecorderWallClock(year, month, day, hour, minute, second, hundredths);
    else BackendWallClock(year, month, day, hour, minute, second, hundredths);
}

void PlatformSleepUntilUs(uint64_t t) {
    if (t > PlatformNowUs()) IdlePolls = 0;
    PlatformClockSleepUntil(t);
}

void PlatformRetraceFound() { IdlePolls = 0; }

// The first poll after a sleep never waits: a delay-and-poll loop keeps its pace. A
// screen that only polls sees nothing new before input or the next displayed frame, so it
// sleeps until then: one wake-up a frame at most.
void PlatformIdlePoll() {
    ++Polls;
    ++EmptyPolls;
    if (IdlePolls < 2) ++IdlePolls;
    if (IdlePolls >= 2) PlatformIdleWait(VgaNextRetraceUs());
}

void PlatformInputFound() {
    ++Polls;
    IdlePolls = 0;
    EmptyPolls = 0;
}

uint64_t InputPollCount() { return Polls; }
uint64_t EmptyInputPollsInARow() { return EmptyPolls; }

uint32_t TimerMilliseconds() { return uint32_t(PlatformNowUs() / 1000); }

uint32_t TimerTicks() {
    int year, month, day, hour, minute, second, hundredths;
    PlatformWallClock(year, month, day, hour, minute, second, hundredths);
    uint64_t centiseconds = ((uint64_t(hour) * 60 + minute) * 60 + second) * 100 + hundredths;
    // 18.2065 ticks a second.
    return uint32_t(centiseconds * 182065 / 1000000);
}

void TimerSleep(uint32_t ms) { PlatformSleepUntilUs(PlatformNowUs() + uint64_t(ms) * 1000); }
