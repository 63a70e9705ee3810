// A tone on the speaker, with silence around it, for the speaker's tests and benchmarks.
#pragma once
#include <cstdint>

#include "platform/internal.h"
#include "platform/pc/speaker.h"
#include "platform/pc/timer.h"

// Plays a tone of divisor for ms milliseconds after a stretch of silence, with silence
// after it; returns the sample at which it began.
inline uint64_t PlayTone(uint16_t divisor, uint32_t ms) {
    SpeakerSetGate(false);
    TimerSleep(50);
    uint64_t start = BackendNowUs() * SpeakerSampleRate / 1000000;
    SpeakerSetGate(true);
    SpeakerSetDivisor(divisor);
    TimerSleep(ms);
    SpeakerSetGate(false);
    TimerSleep(50);
    return start;
}
