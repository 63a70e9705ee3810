// The system's 16 colours as the palette starts (6-bit red, green, blue), apart from the
// palette code so that the icon generator draws in the same colours.
#pragma once
#include <cstdint>

inline constexpr uint8_t SystemColours[48] = {
    0,  0,  0,    // black
    16, 16, 48,   // blue
    16, 48, 16,   // green
    16, 48, 48,   // cyan
    48, 16, 16,   // red
    48, 16, 48,   // magenta
    48, 48, 16,   // brown
    48, 48, 48,   // light grey
    24, 24, 24,   // dark grey
    22, 38, 63,   // light blue
    24, 60, 24,   // light green
    28, 56, 56,   // light cyan
    63, 28, 28,   // light red
    63, 30, 63,   // light magenta
    58, 58, 20,   // yellow
    63, 63, 63,   // white
};
