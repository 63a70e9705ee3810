// The last thing the program shows: the text screen with the exit banner and a notice.
#pragma once
#include <cstdint>

// Text mode, the banner in row 0, exit notice code in row 1, cursor at row 2.
void ShowExitScreen(uint8_t code);
