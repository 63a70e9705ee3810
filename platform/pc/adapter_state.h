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
    // Button states the host reported since the last state read, oldest first, with the
    // position of each change (each read takes one), so that a press and release between
    // two reads are both seen, in order, where they happened.
    struct ButtonChange { uint16_t buttons; int16_t x, y; } pending[8];
    int pendingCount;
    bool hostInside;               // the host pointer is over the picture
};
extern MouseDriverState MouseDriver;

// The pointer is on the picture: a driver, counter 0, graphics mode, the host pointer
// over the window.
bool PointerOnPicture();
