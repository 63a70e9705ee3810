// The emulated adapter's and mouse driver's registers, shared by the emulation's own
// files (vga.cpp and mouse_driver.cpp own them; observe.cpp shows them).
#pragma once
#include <cstdint>

constexpr int PlaneSize = 65536;
constexpr int TextRows = 25, TextColumns = 80;

struct VgaAdapter {
    uint8_t planes[4][PlaneSize];
    uint8_t latches[4];
    uint8_t writeMode;             // 0, 1 or 2
    uint8_t bitMask;
    uint8_t mapMask;               // low 4 bits
    uint8_t readMap;               // 0-3
    uint8_t mode;                  // 0x03 or 0x12
    uint8_t paletteRegisters[16];  // attribute controller, 6 bits each
    uint8_t dac[256 * 3];          // 6-bit components
    uint8_t textCells[TextRows][TextColumns][2];  // character, attribute
    uint8_t cursorRow, cursorColumn;
};
extern VgaAdapter Vga;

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
