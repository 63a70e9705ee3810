// What tests and the runner look at, and the picture as the user sees it: planes through
// the attribute mapping and the DAC, with the mouse pointer over it.
#include "platform/observe.h"

#include <cstring>

#include "platform/adapter_state.h"
#include "platform/internal.h"

namespace {

// Spreads a plane byte into eight pixels, one byte each, leftmost pixel first in memory.
struct SpreadTable {
    uint64_t bits[256];
    SpreadTable() {
        for (int b = 0; b < 256; ++b) {
            uint8_t pixels[8];
            // The copy keeps the pixels' order in memory whatever the host's byte order, because
            // ComposeFrame copies the word back out the same way.
            for (int i = 0; i < 8; ++i) pixels[i] = (b >> (7 - i)) & 1;
            std::memcpy(&bits[b], pixels, 8);
        }
    }
};
const SpreadTable Spread;

// DAC values have 6 bits a colour. Repeating the top two bits at the bottom lets full intensity
// reach 255: 63 becomes 252 | 3, and 0 stays 0.
uint32_t Widen(const uint8_t* rgb6) {
    auto w = [](uint8_t v) { return uint32_t((v << 2) | (v >> 4)); };
    return (w(rgb6[0]) << 16) | (w(rgb6[1]) << 8) | w(rgb6[2]);
}

// Each mask has sixteen words, low byte first, and the pointer mask starts at byte 32: its row 3
// is bytes 38 and 39.
uint16_t MaskWord(int row, bool pointerMask) {
    const uint8_t* m = MouseDriver.shape + (pointerMask ? 32 : 0) + 2 * row;
    return uint16_t(m[0] | (m[1] << 8));
}

// The hot spot lies on the mouse position, so the shape's corner can be off the picture; each
// pixel is clipped on its own.
void DrawPointer(uint32_t* rgb, const uint32_t colours[16]) {
    int left = MouseDriver.x - MouseDriver.hotX;
    int top = MouseDriver.y - MouseDriver.hotY;
    for (int r = 0; r < 16; ++r) {
        int y = top + r;
        if (y < 0 || y >= 480) continue;
        uint16_t screen = MaskWord(r, false), ink = MaskWord(r, true);
        for (int c = 0; c < 16; ++c) {
            int x = left + c;
            if (x < 0 || x >= 640) continue;
            // The masks work on the 4-bit colour number, not on RGB, so the pixel is read from the
            // planes again. A screen bit of 1 keeps it and a pointer bit of 1 inverts it: colour 5
            // with both set gives 10.
            uint8_t keep = (screen >> (15 - c)) & 1 ? 0x0F : 0x00;
            uint8_t flip = (ink >> (15 - c)) & 1 ? 0x0F : 0x00;
            rgb[y * 640 + x] = colours[(VgaPixel(x, y) & keep) ^ flip];
        }
    }
}

} // namespace

const uint8_t* VgaPlane(int plane) { return Vga.planes[plane & 3]; }
uint8_t VgaCurrentMode() { return Vga.mode; }

uint8_t VgaPixel(int x, int y) {
    if (x < 0 || x >= 640 || y < 0 || y >= 480) return 0;
    // A row is 80 bytes with the leftmost pixel in the top bit: (10, 1) is bit 5 of byte 81.
    int offset = y * 80 + x / 8, bit = 7 - x % 8;
    uint8_t v = 0;
    for (int p = 0; p < 4; ++p) v |= ((Vga.planes[p][offset] >> bit) & 1) << p;
    return v;
}

const uint8_t* DacRegisters() { return Vga.dac; }

uint8_t TextScreenCharacter(int row, int column) {
    if (row < 0 || row >= TextRows || column < 0 || column >= TextColumns) return 0;
    return Vga.textCells[row][column][0];
}

uint8_t TextScreenAttribute(int row, int column) {
    if (row < 0 || row >= TextRows || column < 0 || column >= TextColumns) return 0;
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

const uint8_t* MouseShape(int& hotX, int& hotY) {
    hotX = MouseDriver.hotX;
    hotY = MouseDriver.hotY;
    return MouseDriver.shape;
}

void ComposeFrame(uint32_t* rgb, bool withPointer) {
    // The change mark is taken before the planes are read, so a later change marks the picture
    // again. It is taken in other modes too, where the picture is black.
    VgaTakeDirty();
    if (Vga.mode != 0x12) {
        for (int i = 0; i < 640 * 480; ++i) rgb[i] = 0;
        return;
    }
    uint32_t colours[16];
    for (int p = 0; p < 16; ++p) colours[p] = Widen(Vga.dac + 3 * Vga.paletteRegisters[p]);

    for (int o = 0; o < 38400; ++o) {
        // Every table byte is 0 or 1, so shifts up to 3 never spill into the neighbouring pixel. A
        // pixel set in planes 0 and 2 gets colour 1 + 4 = 5.
        uint64_t w = Spread.bits[Vga.planes[0][o]] | (Spread.bits[Vga.planes[1][o]] << 1) |
                     (Spread.bits[Vga.planes[2][o]] << 2) | (Spread.bits[Vga.planes[3][o]] << 3);
        uint32_t* out = rgb + o * 8;
        uint8_t pixels[8];
        std::memcpy(pixels, &w, 8);
        for (int i = 0; i < 8; ++i) out[i] = colours[pixels[i]];
    }
    if (withPointer && PointerOnPicture()) DrawPointer(rgb, colours);
}
