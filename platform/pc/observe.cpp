// What tests and the runner look at, and the picture as the user sees it: planes through
// the attribute mapping and the DAC, with the mouse pointer over it.
#include "platform/pc/observe.h"

#include "platform/internal.h"
#include "platform/pc/adapter_state.h"
#include "platform/pc/present.h"

// Reads the live Vga and MouseDriver state without changing it; ComposeFrame converts the whole
// picture afresh on each call and leaves the change marks alone, so the window's next present is
// undisturbed.
uint8_t VgaPlaneByte(int plane, uint16_t offset) { return uint8_t(Vga.planes[offset] >> (8 * (plane & 3))); }
uint8_t VgaCurrentMode() { return Vga.mode; }

uint8_t VgaPixel(int x, int y) {
    if (x < 0 || x >= 640 || y < 0 || y >= 480) return 0;
    // Bit 7 is the leftmost pixel of a byte: (10, 2) gives offset 161, bit 5.
    int offset = y * 80 + x / 8, bit = 7 - x % 8;
    uint8_t v = 0;
    uint32_t planes = Vga.planes[offset] >> bit;
    // Each plane's bit now sits lowest in its own byte, so plane p supplies bit p of the result.
    for (int p = 0; p < 4; ++p) v |= ((planes >> (8 * p)) & 1) << p;
    return v;
}

const uint8_t* DacRegisters() { return Vga.dac; }

uint8_t TextScreenCharacter(int row, int column) {
    if (row < 0 || row >= VgaTextRows || column < 0 || column >= VgaTextColumns) return 0;
    return Vga.textCells[row][column][0];
}

uint8_t TextScreenAttribute(int row, int column) {
    if (row < 0 || row >= VgaTextRows || column < 0 || column >= VgaTextColumns) return 0;
    return Vga.textCells[row][column][1];
}

void TextScreenCursor(int& row, int& column) {
    row = Vga.cursorRow;
    column = Vga.cursorColumn;
}

bool MouseInstalled() { return MouseDriver.present; }
int MouseCounter() { return MouseDriver.counter; }

void MousePosition(int& x, int& y) {
    x = MouseDriver.x;
    y = MouseDriver.y;
}

// The result points into the live shape, so a later MouseSetShape or MouseReset changes what it
// shows.
const uint8_t* MouseShape(int& hotX, int& hotY) {
    hotX = MouseDriver.hotX;
    hotY = MouseDriver.hotY;
    return MouseDriver.shape;
}

void ComposeFrame(uint32_t* rgb, bool withPointer) {
    if (Vga.mode != 0x12) {
        for (int i = 0; i < PictureWidth * PictureHeight; ++i) rgb[i] = 0;
        return;
    }
    uint32_t colours[16];
    PictureColours(colours);
    ConvertBytes(0, VgaShownBytes, colours, rgb);
    // Must follow the conversion, which would overwrite the pointer; a hidden one draws nothing.
    if (withPointer) DrawPointerOver(rgb, colours);
}
