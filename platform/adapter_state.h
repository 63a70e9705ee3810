// The emulated adapter's and mouse driver's registers, shared by the emulation's own
// files (vga.cpp and mouse_driver.cpp own them; observe.cpp shows them).
#pragma once
#include <cstdint>

constexpr int PlaneSize = 65536;
constexpr int TextRows = 25, TextColumns = 80;

// The four planes are kept side by side: byte p of a word (bits 8p to 8p + 7) is plane p,
// so that a read loads all four latches, and a write stores all four planes, at once.
struct VgaAdapter {
    uint32_t planes[PlaneSize];
    uint32_t latches;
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

constexpr int PictureRows = 480, PlaneRowBytes = 80, ShownBytes = PictureRows * PlaneRowBytes;
// What changed since the picture was last taken (vga.cpp owns it, present.cpp takes it):
// bit g of columns[row] covers bytes 5g to 5g + 4 of that row of display memory (40
// pixels); colours: the palette registers or the DAC; mode: a mode set.
constexpr int ChangeGroupBytes = 5;
struct VgaChangeLog {
    uint16_t columns[PictureRows];
    bool colours;
    bool mode;
};
extern VgaChangeLog VgaChanges;

struct MouseDriverState {
    bool present;                  // a driver answers at all
    int counter;                   // show/hide counter, the pointer is shown at 0
    int x, y;
    uint16_t buttons;
    int16_t hotX, hotY;
    uint8_t shape[64];             // screen mask words, then pointer mask words
    uint16_t ratioX, ratioY, doubleSpeed;
    uint16_t lastX, lastY, lastButtons;  // what the last state read returned
};
extern MouseDriverState MouseDriver;

// The pointer is on the picture: a driver, counter 0, graphics mode.
bool PointerOnPicture();
