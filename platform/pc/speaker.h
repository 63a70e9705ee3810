// The PC speaker: timer channel 2 in mode 3 and the gate bits of port 61h. Every change
// is stamped with its time and rendered sample-accurately.
#pragma once
#include <cstdint>

// Port 43h = 0xB6, then the divisor's low and high byte to port 42h (0 counts as 65536).
void SpeakerSetDivisor(uint16_t divisor);
// Port 61h bits 0 and 1 together: the channel's gate and the speaker data.
void SpeakerSetGate(bool on);
