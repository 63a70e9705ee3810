// The 16 colours of the system, the fades between black and them, the screen
// transitions and splash screens built on the fades, and the two ways to change a colour.
#include "display/palette.h"

#include <cstring>

#include "base/program_values.h"
#include "devices/keyboard.h"
#include "display/mouse.h"
#include "display/planar.h"
#include "display/system_colours.h"
#include "platform/pc/vga.h"

// Pixel value p is shown through colour register p + 1; register 0, the border, stays.
uint8_t TargetPalette[48];

namespace {
[[maybe_unused]] const bool ColoursSet =
    (std::memcpy(TargetPalette, SystemColours, sizeof TargetPalette), true);
uint8_t PaletteSaveSlot[3] = {};   // one saved TargetPalette entry
uint8_t WorkingCopy[48];           // registers 1 to 16 during a fade
} // namespace

void FadePalette(FadeDirection direction) {
    WaitRetrace();
    DacGetBlock(1, 16, WorkingCopy);
    bool changed;
    do {
        changed = false;
        for (int i = 0; i < 48; ++i) {
            uint8_t c = WorkingCopy[i];
            if (direction == FadeToBlack) {
                if (c != 0) {
                    WorkingCopy[i] = c >= 2 ? uint8_t(c - 2) : 0;
                    changed = true;
                }
            } else {
                uint8_t t = TargetPalette[i];
                if (c != t) {
                    // A component above its target drops to it in one pass.
                    WorkingCopy[i] = c + 2 > t ? t : uint8_t(c + 2);
                    changed = true;
                }
            }
        }
        // Also the last, unchanged pass is written; each write uses up one retrace.
        WaitRetrace();
        DacSetBlock(1, 16, WorkingCopy);
    } while (changed);
}

void SetPaletteEntry(uint8_t index, uint8_t red, uint8_t green, uint8_t blue, uint8_t restore) {
    uint8_t* entry = TargetPalette + 3 * (index & 0x0F);
    if (restore == 0) {
        for (int k = 0; k < 3; ++k) PaletteSaveSlot[k] = entry[k];
        entry[0] = red;
        entry[1] = green;
        entry[2] = blue;
    } else {
        for (int k = 0; k < 3; ++k) entry[k] = PaletteSaveSlot[k];
    }
}

void SetDacColour(uint8_t reg, uint8_t red, uint8_t green, uint8_t blue) {
    DacSetRegister(reg, red, green, blue);
}

void ScreenTransition(ScreenChange change) {
    if (change == ShowScreen) {
        if (MousePresent) SetPointerVisible(true);
        FadePalette(FadeToTarget);
    } else {
        FadePalette(FadeToBlack);
        SetPointerVisible(false);
        FillRect(0, 0, 639, 479, 0);
    }
}

void ShowSplash(uint16_t ms) {
    FadePalette(FadeToTarget);
    WaitKey(ms);
    FadePalette(FadeToBlack);
    FillRect(0, 0, 639, 479, 0);
}
