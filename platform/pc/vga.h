// The display adapter: four planes of display memory with the graphics controller's
// write modes, bit mask, map mask, read map select and latches; the colour registers
// (DAC) behind the attribute mapping; the retrace status bit; the 80 x 25 text screen.
#pragma once
#include <cstdint>

#include "platform/pc/vga_state.h"

// Mode 0x12: 640 x 480 x 16 planar graphics (clears all four planes to 0);
// mode 0x03: 80 x 25 colour text (clears the text screen, cursor at 0, 0).
void VgaSetMode(uint8_t mode);

// The registers and display memory accesses are inline: the program drives them byte by
// byte, as it would the real adapter's.

// Graphics controller index 5 (read mode 0 always): write mode 1 (latch copy) or 2.
inline void VgaSetWriteMode(uint8_t mode) { Vga.writeMode = mode & 3; }
// Graphics controller index 8.
inline void VgaSetBitMask(uint8_t mask) { Vga.bitMaskWord = mask * 0x01010101u; }
// Sequencer index 2: the planes a write may change (low 4 bits).
inline void VgaSetMapMask(uint8_t mask) { Vga.mapMaskWord = VgaNibbleWord(mask); }
// Graphics controller index 4: the plane a read returns.
inline void VgaSetReadMap(uint8_t plane) { Vga.readMap = plane & 3; }

// A read loads all four latches from offset and returns the read-map plane's byte.
inline uint8_t VgaRead(uint16_t offset) {
    Vga.latches = Vga.planes[offset];
    return uint8_t(Vga.latches >> (8 * Vga.readMap));
}

// A write in the current write mode (function replace, rotate 0), through the map mask.
inline void VgaWrite(uint16_t offset, uint8_t value) {
    uint32_t data;
    switch (Vga.writeMode) {
    case 1: data = Vga.latches; break;
    case 2: data = (VgaNibbleWord(value) & Vga.bitMaskWord) | (Vga.latches & ~Vga.bitMaskWord); break;
    default:  // modes 0 and 3 as mode 0: the byte itself under the bit mask
        data = ((value * 0x01010101u) & Vga.bitMaskWord) | (Vga.latches & ~Vga.bitMaskWord);
        break;
    }
    uint32_t& cell = Vga.planes[offset];
    uint32_t stored = (data & Vga.mapMaskWord) | (cell & ~Vga.mapMaskWord);
    // A byte written as it was changes nothing, and the rows below the screen are never
    // shown.
    if (stored == cell) return;
    cell = stored;
    if (offset >= VgaShownBytes) return;
    unsigned row = offset / VgaRowBytes;
    VgaChanges.columns[row] |= uint16_t(1u << ((offset - row * VgaRowBytes) / VgaChangeGroupBytes));
    if (!VgaChanges.told) VgaTellChange();
}

// Bit 3 of the input status register. The retrace follows a 59.94 Hz frame and lasts two
// scan lines. A loop that polls for it waits for the next retrace (the platform sleeps
// rather than spins); a colour-register write made during a retrace is shown at that
// retrace and uses up the rest of it, so a fade advances one pass per displayed frame.
bool VgaInRetrace();
// A screen that animates says when what it shows changes next: at the retrace that many
// after the one it found last, unless input comes first. A backend on real time then lets
// the idle wait of its next polls run until then, so that the frames between go by in one
// wait; the headless one and a recorded game keep it a frame long. VgaRetracesWaitedOut
// tells, after those polls, how many retraces the wait went past (and forgets them): each
// a pass of a loop that polls and waits for the retrace, which the screen did not make.
void VgaNextChangeAt(uint16_t retraces);
uint16_t VgaRetracesWaitedOut();

// Attribute controller palette register (index 0-15 -> DAC register value).
void VgaSetPaletteRegister(uint8_t index, uint8_t value);
// DAC registers, 6-bit components, three bytes a register.
void DacSetBlock(uint8_t first, uint16_t count, const uint8_t* rgb);
void DacGetBlock(uint8_t first, uint16_t count, uint8_t* rgb);
void DacSetRegister(uint8_t index, uint8_t red, uint8_t green, uint8_t blue);

// The text screen (mode 3): character and attribute cells, and the cursor.
void TextScreenPut(uint8_t row, uint8_t column, uint8_t character, uint8_t attribute);
void TextCursor(uint8_t row, uint8_t column);
