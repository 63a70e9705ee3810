// The planar drawing primitives: every pixel write goes through the adapter's write
// mode 2 and bit mask, one read (loading the latches) and one write per byte.
#include "display/planar.h"

#include "platform/pc/vga.h"

void InitGraphics() {
    VgaSetMode(0x12);
    // Pixel value p is shown by DAC register p + 1; register 0 keeps the border black.
    for (uint8_t p = 0; p < 16; ++p) VgaSetPaletteRegister(p, uint8_t(p + 1));
    const uint8_t black[48] = {};
    DacSetBlock(1, 16, black);
    VgaSetMapMask(0x0F);
    SetWriteMode(2);
}

void PixelAddress(uint16_t x, uint16_t y, uint16_t& offset, uint8_t& shift) {
    offset = uint16_t(y * BytesPerRow + x / 8);
    shift = uint8_t(x % 8);
}

void SetWriteMode(uint8_t mode) {
    VgaSetWriteMode(mode);
}

void WaitRetrace() {
    while (!VgaInRetrace()) {}
}

void NextChangeAtRetrace(uint16_t retraces) { VgaNextChangeAt(retraces); }

uint16_t RetracesWaitedOut() { return VgaRetracesWaitedOut(); }

void PlotMaskedByte(uint16_t offset, uint8_t mask, uint8_t colour) {
    VgaSetBitMask(mask);
    VgaRead(offset);
    VgaWrite(offset, colour);
}

void DrawPattern(uint16_t x, uint16_t y, uint8_t pattern, uint8_t colour) {
    uint16_t o;
    uint8_t s;
    PixelAddress(x, y, o, s);
    PlotMaskedByte(o, uint8_t(pattern >> s), colour);
    // Also when s is 0: an empty mask, which changes nothing.
    PlotMaskedByte(uint16_t(o + 1), uint8_t((pattern << (8 - s)) & 0xFF), colour);
}

void DrawHLine(uint16_t x, uint16_t y, uint16_t len, uint8_t colour) {
    SetWriteMode(2);
    uint16_t o;
    uint8_t s;
    PixelAddress(x, y, o, s);
    uint16_t last = uint16_t(x + len);
    if (x / 8 == last / 8) {
        // Pixels s to s + len of one byte.
        uint8_t mask = uint8_t((0xFF >> s) & (0xFF << (7 - (s + len))));
        PlotMaskedByte(o, mask, colour);
        return;
    }
    PlotMaskedByte(o, uint8_t(0xFF >> s), colour);
    uint16_t rest = uint16_t(len - (8 - s));
    uint16_t whole = uint16_t(rest / 8);
    uint8_t r = uint8_t(rest % 8);
    for (uint16_t i = 0; i < whole; ++i) PlotMaskedByte(uint16_t(o + 1 + i), 0xFF, colour);
    // The last byte always takes at least one pixel: r + 1 from its left.
    PlotMaskedByte(uint16_t(o + 1 + whole), uint8_t(0xFF << (7 - r)), colour);
}

void DrawVLine(uint16_t x, uint16_t y, uint16_t count, uint8_t colour) {
    SetWriteMode(2);
    uint16_t o;
    uint8_t s;
    PixelAddress(x, y, o, s);
    for (uint16_t i = 0; i < count; ++i) PlotMaskedByte(uint16_t(o + i * BytesPerRow), uint8_t(0x80 >> s), colour);
}

void FillRect(uint16_t x1, uint16_t y1, uint16_t x2, uint16_t y2, uint8_t colour) {
    for (uint16_t y = y1; y <= y2; ++y) {
        DrawHLine(x1, y, uint16_t(x2 - x1), colour);
        if (y == 0xFFFF) break;
    }
}

void LatchCopy(uint16_t source, uint16_t target, uint16_t count) {
    SetWriteMode(1);
    VgaSetMapMask(0x0F);
    for (uint16_t i = 0; i < count; ++i) {
        VgaRead(uint16_t(source + i));
        VgaWrite(uint16_t(target + i), 0);
    }
    SetWriteMode(2);
}
