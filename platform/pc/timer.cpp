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
// What the program did that depends on time or that can be seen or heard (a sleep, a
// look at the clock or the retrace, a change of the picture or the speaker, a file
// access), counted; its value at the last idle wait, and that wait's time when it had
// changed. A loop may poll several times a round (the keyboard, the mouse): only when
// a few frames of idle waits passed without any of it is the program merely polling.
constexpr uint64_t StillAfterUs = 100000;
uint64_t Acts = 0;
uint64_t ActsAtIdleWait = ~uint64_t(0);
uint64_t LastActUs = 0;
bool OnlyPolled = false;
// What the program said of its next change (PlatformStillUntil), and the count of its
// acts when it said it: anything it does afterwards but poll takes it back.
uint64_t StillUntilUs = 0;
uint64_t ActsAtStill = ~uint64_t(0);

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
    ++Acts;
    if (RecorderActive()) RecorderWallClock(year, month, day, hour, minute, second, hundredths);
    else BackendWallClock(year, month, day, hour, minute, second, hundredths);
}

void PlatformSleepUntilUs(uint64_t t) {
    ++Acts;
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
    if (IdlePolls < 2) return;
    uint64_t now = PlatformNowUs();
    if (Acts != ActsAtIdleWait) LastActUs = now;
    ActsAtIdleWait = Acts;
    OnlyPolled = now - LastActUs >= StillAfterUs;
    uint64_t retrace = VgaNextRetraceUs();
    bool mayRunOn = PlatformProgramStillUntilUs() > retrace;
    PlatformIdleWait(retrace);
    if (mayRunOn) VgaRetracesPassedSince(retrace);
}

void PlatformProgramActed() { ++Acts; }

// Recording, the emulated clock moves only by the program's waits, so they stay a frame.
bool PlatformProgramOnlyPolls() { return OnlyPolled && !RecorderActive(); }

void PlatformStillUntil(uint64_t untilUs) {
    StillUntilUs = untilUs;
    ActsAtStill = Acts;
}

// Recording, the polls the program makes are counted for the replay: its waits stay a
// frame, as the runner's do.
uint64_t PlatformProgramStillUntilUs() { return Acts == ActsAtStill && !RecorderActive() ? StillUntilUs : 0; }

void PlatformInputFound() {
    ++Polls;
    ActsAtStill = ~uint64_t(0);
    IdlePolls = 0;
    EmptyPolls = 0;
}

uint64_t InputPollCount() { return Polls; }
uint64_t EmptyInputPollsInARow() { return EmptyPolls; }

uint32_t TimerMilliseconds() {
    ++Acts;
    return uint32_t(PlatformNowUs() / 1000);
}

uint32_t TimerTicks() {
    int year, month, day, hour, minute, second, hundredths;
    PlatformWallClock(year, month, day, hour, minute, second, hundredths);
    uint64_t centiseconds = ((uint64_t(hour) * 60 + minute) * 60 + second) * 100 + hundredths;
    // 18.2065 ticks a second.
    return uint32_t(centiseconds * 182065 / 1000000);
}

void TimerSleep(uint32_t ms) { PlatformSleepUntilUs(PlatformNowUs() + uint64_t(ms) * 1000); }

void TimerSleepUntilInput(uint32_t ms, uint32_t leftMs) {
    if (leftMs > ms && !RecorderActive()) {
        // A sleep of the program's, as TimerSleep's: it ends a run of idle polls.
        ++Acts;
        IdlePolls = 0;
        if (BackendSleepUntilInput(PlatformNowUs() + uint64_t(leftMs) * 1000)) return;
    }
    TimerSleep(ms);
}
