// Millisecond delays. The platform's clock is the calibrated time base: a delay sleeps
// for its milliseconds instead of counting passes of a busy loop.
#include "devices/delay.h"

#include <string>

#include "base/texts.h"
#include "platform/pc/dos.h"
#include "platform/pc/timer.h"

uint16_t LoopsPerMs = 0;

namespace {
bool NoticePrinted = false;
}

void CalibrateDelay() {
    // One "pass" of the platform's delay is one millisecond of its clock, whatever the
    // processor's speed: the measurement is exact by construction.
    LoopsPerMs = 1;
}

void Delay(uint16_t ms) {
    TimerSleep(ms == 0 ? 65536u : ms);
}

void PrintStartupNotice() {
    if (!NoticePrinted) {
        Scramble(NoticeSeed, StartupNotice, StartupNoticeSize);
        NoticePrinted = true;
        DosPrintString(std::string(reinterpret_cast<const char*>(StartupNotice), StartupNoticeSize));
    }
    CalibrateDelay();
}
