// The miniature of a level and the magnified tile, written straight into display memory.
#include "display/tile_previews.h"

#include "devices/delay.h"
#include "display/mouse.h"
#include "display/planar.h"
#include "platform/pc/vga.h"

namespace {

constexpr uint8_t TileCodes = 7;

// 8 rows of the four planes' bytes: bit 7 is miniature pixel 0, tile pixel 0; bit 0 is
// miniature pixel 7, tile pixel 21.
using TileMiniature = uint8_t[8][4];
static_assert(sizeof(TileMiniature) == 32);

void ReduceTile(const uint8_t (&tile)[288], TileMiniature& mini) {
    for (int k = 0; k < 8; ++k)
        for (int p = 0; p < 4; ++p) {
            const uint8_t* row = tile + 3 * k * 12 + 3 * p;   // tile row 3 k, plane p
            uint8_t bits = 0;
            for (int i = 0; i < 8; ++i) {
                int px = 3 * i;
                if (row[px / 8] & (0x80 >> (px % 8))) bits |= uint8_t(0x80 >> i);
            }
            mini[k][p] = bits;
        }
}

} // namespace

void DrawMazePreview(uint16_t x, uint16_t y, const uint8_t (&tiles)[7][288], const uint8_t (&grid)[468]) {
    SetWriteMode(2);
    // The tiles are reduced once, not once a cell.
    TileMiniature minis[TileCodes];
    for (int t = 0; t < TileCodes; ++t) ReduceTile(tiles[t], minis[t]);
    uint16_t origin = 0;
    uint8_t shift = 0;
    PixelAddress(uint16_t(x & ~7u), y, origin, shift);
    PointerOn(false);
    for (int r = 0; r < 18; ++r)
        for (int c = 0; c < 26; ++c) {
            uint8_t code = grid[r * 26 + c];
            const TileMiniature& mini = minis[code < TileCodes ? code : 0];
            for (int k = 0; k < 8; ++k) {
                uint16_t offset = uint16_t(origin + (8 * r + k) * BytesPerRow + c);
                for (int p = 0; p < 4; ++p) {
                    // The byte of this plane becomes the miniature's exactly: cleared,
                    // then its 1 bits set.
                    VgaSetMapMask(uint8_t(1 << p));
                    PlotMaskedByte(offset, 0xFF, 0);
                    PlotMaskedByte(offset, mini[k][p], 15);
                }
            }
        }
    VgaSetMapMask(0x0F);
    PointerOn(true);
}

void DrawMagnified(const uint8_t (&pixelGrid)[576]) {
    SetWriteMode(2);
    VgaSetMapMask(0x0F);
    WaitRetrace();
    for (uint16_t r = 0; r < 24; ++r)
        for (uint16_t c = 0; c < 24; ++c) {
            uint8_t colour = pixelGrid[r * 24 + c];
            uint16_t offset = uint16_t((MagnifiedTop + 8 * r) * BytesPerRow + (MagnifiedLeft + 8 * c) / 8);
            // The seven leftmost pixels of the byte; the eighth stays as the grid line.
            for (uint16_t row = 0; row < 7; ++row) PlotMaskedByte(uint16_t(offset + row * BytesPerRow), 0xFE, colour);
        }
    Delay(15);
}
