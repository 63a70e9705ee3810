// Millisecond delays and the start-up notice that precedes their calibration.
#pragma once
#include <cstdint>

extern uint16_t LoopsPerMs;

void CalibrateDelay();
// Waits ms milliseconds; 0 stands for 65536.
void Delay(uint16_t ms);
void PrintStartupNotice();
