// The twelve tool buttons of the tile editor as changes of the picture, and the picture's
// conversion between the planes of a tile and one byte a pixel.
#include "editors/tile_tools.h"

#include <cstring>

namespace {

// Edits a tile picture in place as 576 colour bytes, so that a tool only moves or recolours bytes
// and need not touch plane bits. ApplyTileTool picks the change by id and leaves the shifts and
// the turn to private helpers. TileToPixels and PixelsToTile undo each other for colours 0 to 15;
// the overload for a TileBitmap converts to a local picture, applies the tool and converts back.
uint8_t& At(TilePixels& pixels, int x, int y) { return pixels[TileSide * y + x]; }

// The pixel pushed off one end comes back at the other, so 24 shifts restore the picture. Source
// and target overlap by 22 bytes, hence memmove and not memcpy.
void ShiftRows(TilePixels& pixels, bool left) {
    for (int y = 0; y < TileSide; ++y) {
        uint8_t* row = &pixels[TileSide * y];
        if (left) {
            const uint8_t first = row[0];
            std::memmove(row, row + 1, TileSide - 1);
            row[TileSide - 1] = first;
        } else {
            const uint8_t last = row[TileSide - 1];
            std::memmove(row + 1, row, TileSide - 1);
            row[0] = last;
        }
    }
}

void ShiftColumns(TilePixels& pixels, bool up) {
    uint8_t row[TileSide];
    if (up) {
        // Rows lie one after another, so a vertical shift is a single move of 552 bytes; the row
        // it overwrites is saved first.
        std::memcpy(row, pixels, TileSide);
        std::memmove(pixels, pixels + TileSide, TilePixelCount - TileSide);
        std::memcpy(pixels + TilePixelCount - TileSide, row, TileSide);
    } else {
        std::memcpy(row, pixels + TilePixelCount - TileSide, TileSide);
        std::memmove(pixels + TileSide, pixels, TilePixelCount - TileSide);
        std::memcpy(pixels, row, TileSide);
    }
}

// A quarter turn anticlockwise through a scratch copy: new (x, y) = old (23 - y, x).
void Turn(TilePixels& pixels) {
    TilePixels old;
    // The loop overwrites pixels it still has to read, so it reads from the copy: new (0, 0) takes
    // old[23], the top right corner.
    std::memcpy(old, pixels, TilePixelCount);
    for (int y = 0; y < TileSide; ++y)
        for (int x = 0; x < TileSide; ++x) At(pixels, x, y) = old[TileSide * x + (TileSide - 1 - y)];
}

} // namespace

void TileToPixels(const TileBitmap& tile, TilePixels& pixels) {
    for (int y = 0; y < TileSide; ++y)
        for (int x = 0; x < TileSide; ++x) {
            uint8_t colour = 0;
            // A tile row is 12 bytes, three for each plane, with the leftmost pixel in the top
            // bit: x = 10, y = 2, p = 1 tests byte 28 with mask 0x20.
            for (int p = 0; p < 4; ++p)
                if (tile[12 * y + 3 * p + x / 8] & (0x80 >> (x % 8))) colour = uint8_t(colour | 1 << p);
            At(pixels, x, y) = colour;
        }
}

void PixelsToTile(const TilePixels& pixels, TileBitmap& tile) {
    // The loop below only sets bits, so the old ones must be cleared first.
    std::memset(tile, 0, TileBytes);
    for (int y = 0; y < TileSide; ++y)
        for (int x = 0; x < TileSide; ++x)
            for (int p = 0; p < 4; ++p)
                if (pixels[TileSide * y + x] & (1 << p)) tile[12 * y + 3 * p + x / 8] |= uint8_t(0x80 >> (x % 8));
}

void ApplyTileTool(uint8_t id, TilePixels& pixels, uint8_t leftColour, uint8_t rightColour) {
    switch (id) {
    case ToolShiftLeft: ShiftRows(pixels, true); break;
    case ToolShiftRight: ShiftRows(pixels, false); break;
    case ToolShiftUp: ShiftColumns(pixels, true); break;
    case ToolShiftDown: ShiftColumns(pixels, false); break;
    case ToolInvert:
        for (uint8_t& c : pixels) c = uint8_t((c ^ 15) & 15);
        break;
    case ToolMirrorAcross:
        // Half the width is enough: going on to x = 23 would swap every pair back.
        for (int y = 0; y < TileSide; ++y)
            for (int x = 0; x < TileSide / 2; ++x) {
                uint8_t c = At(pixels, x, y);
                At(pixels, x, y) = At(pixels, TileSide - 1 - x, y);
                At(pixels, TileSide - 1 - x, y) = c;
            }
        break;
    case ToolMirrorUpDown:
        for (int y = 0; y < TileSide / 2; ++y) {
            uint8_t row[TileSide];
            std::memcpy(row, &At(pixels, 0, y), TileSide);
            std::memcpy(&At(pixels, 0, y), &At(pixels, 0, TileSide - 1 - y), TileSide);
            std::memcpy(&At(pixels, 0, TileSide - 1 - y), row, TileSide);
        }
        break;
    case ToolTurn: Turn(pixels); break;
    case ToolFillAll: std::memset(pixels, rightColour, TilePixelCount); break;
    case ToolReplace:
        for (uint8_t& c : pixels)
            if (c == rightColour) c = leftColour;
        break;
    default: break;   // the blank buttons
    }
}

void ApplyTileTool(uint8_t id, TileBitmap& tile, uint8_t leftColour, uint8_t rightColour) {
    TilePixels pixels;
    TileToPixels(tile, pixels);
    ApplyTileTool(id, pixels, leftColour, rightColour);
    PixelsToTile(pixels, tile);
}
