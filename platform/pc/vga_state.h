// The emulated adapter's registers and display memory, where the inline reads and
// writes of vga.h reach them; vga.cpp owns them. Only the platform looks inside.
#pragma once
#include <cstdint>

constexpr int VgaPlaneSize = 65536;
constexpr int VgaTextRows = 25, VgaTextColumns = 80;

// The four planes are kept side by side: byte p of a word (bits 8p to 8p + 7) is plane p,
// so that a read loads all four latches, and a write stores all four planes, at once.
struct VgaAdapter {
    uint32_t planes[VgaPlaneSize];
    uint32_t latches;
    uint32_t bitMaskWord;          // the bit mask in every plane's byte
    uint32_t mapMaskWord;          // 0xFF in the byte of every plane the map mask enables
    uint8_t writeMode;             // 0, 1 or 2
    uint8_t readMap;               // 0-3
    uint8_t mode;                  // 0x03 or 0x12
    uint8_t paletteRegisters[16];  // attribute controller, 6 bits each
    uint8_t dac[256 * 3];          // 6-bit components
    uint8_t textCells[VgaTextRows][VgaTextColumns][2];  // character, attribute
    uint8_t cursorRow, cursorColumn;
};
extern VgaAdapter Vga;

constexpr int VgaPictureRows = 480, VgaRowBytes = 80, VgaShownBytes = VgaPictureRows * VgaRowBytes;
// What changed since the picture was last taken (present.cpp takes it): bit g of
// columns[row] covers bytes 5g to 5g + 4 of that row of display memory (40 pixels);
// colours: the palette registers or the DAC; mode: a mode set. told: the backend has
// heard of a change since the last take.
constexpr int VgaChangeGroupBytes = 5;
struct VgaChangeLog {
    uint16_t columns[VgaPictureRows];
    bool colours;
    bool mode;
    bool told;
};
extern VgaChangeLog VgaChanges;

// Tells the backend of a change, once until the picture is next taken.
void VgaTellChange();

// Bit p of a nibble as plane p's byte: 0x00 or 0xFF.
inline uint32_t VgaNibbleWord(uint8_t v) {
    static constexpr uint32_t words[16] = {
        0x00000000, 0x000000FF, 0x0000FF00, 0x0000FFFF, 0x00FF0000, 0x00FF00FF, 0x00FFFF00, 0x00FFFFFF,
        0xFF000000, 0xFF0000FF, 0xFF00FF00, 0xFF00FFFF, 0xFFFF0000, 0xFFFF00FF, 0xFFFFFF00, 0xFFFFFFFF};
    return words[v & 0x0F];
}
