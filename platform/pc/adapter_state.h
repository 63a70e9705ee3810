// The emulated adapter's and mouse driver's registers, shared by the emulation's own
// files (vga.cpp and mouse_driver.cpp own them; observe.cpp shows them).
#pragma once
#include <cstdint>

#include "platform/pc/vga_state.h"

struct MouseDriverState {
    bool present;                  // a driver answers at all
    int counter;                   // show/hide counter, the pointer is shown at 0
    int x, y;
    uint16_t buttons;
    int16_t hotX, hotY;
    uint8_t shape[64];             // screen mask words, then pointer mask words
    uint16_t ratioX, ratioY, doubleSpeed;
    uint16_t lastX, lastY, lastButtons;  // what the last state read returned
    // A press is shown for a hand's click at least: button i reads down until
    // shownUntilUs[i] (emulated time) however soon the host let it go, at the place it was
    // pressed while only that keeps it down.
    uint64_t shownUntilUs[3];
    int pressX, pressY;
    bool hostInside;               // the host pointer is over the picture
};
extern MouseDriverState MouseDriver;

// The pointer is on the picture: a driver, counter 0, graphics mode, the host pointer
// over the window.
bool PointerOnPicture();
