// Speaker tones.
#pragma once
#include <cstdint>

// 1193182 / divisor Hz for ms milliseconds; silent (but as long) when sound is off.
void Tone(uint16_t divisor, uint16_t ms);
