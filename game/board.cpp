// The board's cells, the play screen with its status bar, the numbers, the lives and the
// game's banners.
#include "game/board.h"

#include <cstring>

#include "base/strings.h"
#include "base/texts.h"
#include "display/font.h"
#include "display/pictures.h"
#include "display/planar.h"
#include "display/sprites.h"
#include "records/level_set.h"
#include "widgets/panels.h"

namespace {

uint16_t CellIndex(uint16_t x, uint16_t y) {
    // Raised to the edge before the subtraction: a negative difference could wrap in the cast and
    // end up in the last row or column instead of the first.
    if (x < BoardLeft) x = BoardLeft;
    if (y < BoardTop) y = BoardTop;
    uint16_t c = uint16_t((x - BoardLeft) / CellSize);
    uint16_t r = uint16_t((y - BoardTop) / CellSize);
    // Callers stay inside the board; a position past its right or bottom edge is kept on
    // the grid rather than read outside it.
    if (c >= BoardColumns) c = BoardColumns - 1;
    if (r >= BoardRows) r = BoardRows - 1;
    // Row by row: with 24-pixel cells and the board at (8, 40), point (60, 70) gives column 2, row
    // 1, index BoardColumns + 2.
    return uint16_t(r * BoardColumns + c);
}

struct StatusField {
    uint16_t x1, x2;          // outer box
    uint16_t fieldX1, fieldX2; // number field
    uint16_t label;
};
// Each box starts six pixels after the previous one ends, and the lives frame at 497 keeps the
// same step, so widening one box moves those after it.
const StatusField StatusFields[4] = {
    {6, 112, 72, 107, MsgLevelLabel},
    {118, 215, 175, 210, MsgStatusDots},
    {221, 373, 309, 368, MsgStatusBest},
    {379, 491, 427, 486, MsgStatusScore},
};

} // namespace

uint8_t CellAt(uint16_t x, uint16_t y) {
    uint8_t code = StoredCellAt(x, y);
    return code < TileCount ? code : CellFloor;
}

// The raw byte, which may be a code no tile has; CellAt turns such codes into floor.
uint8_t StoredCellAt(uint16_t x, uint16_t y) { return CurrentLevelRecord.Grid[CellIndex(x, y)]; }

// Changes the record only, without drawing. A position off the board writes the nearest edge cell.
void SetCell(uint16_t x, uint16_t y, uint8_t code) {
    CurrentLevelRecord.Grid[CellIndex(x, y)] = code;
}

void DrawTile(uint16_t x, uint16_t y, const TileBitmap& tile, bool moving, bool synchronised) {
    // A tile is a sprite with a full mask: it covers its whole cell.
    constexpr size_t MaskBytes = sizeof(SpriteImage) - TileBytes;
    std::memset(TileSprite, 0xFF, MaskBytes);
    std::memcpy(TileSprite + MaskBytes, tile, TileBytes);
    DrawSprite(x, y, TileSpriteNumber, SpriteSave, moving, synchronised);
}

void DrawCell(uint16_t x, uint16_t y, uint8_t code, bool moving, bool synchronised) {
    // A code no tile has is drawn as the floor, tile 0.
    DrawTile(x, y, CurrentLevelRecord.Tiles[code < TileCount ? code : 0], moving, synchronised);
}

void DrawBoard() {
    for (uint16_t r = 0; r < BoardRows; ++r)
        for (uint16_t c = 0; c < BoardColumns; ++c)
            DrawCell(uint16_t(BoardLeft + CellSize * c), uint16_t(BoardTop + CellSize * r),
                     CurrentLevelRecord.Grid[r * BoardColumns + c], false, false);
}

// The inner panel's fill wipes the board area, so cells are drawn after it. Its two-pixel edge
// leaves x 8 to 631 and y 40 to 471.
void DrawBoardFrame() {
    DrawPanel(0, 0, 639, 479, 15, 8, 7, 2);
    DrawPanel(6, 38, 633, 473, 8, 15, 0, 2);
}

void DrawPlayScreen() {
    DrawBoardFrame();
    for (const StatusField& f : StatusFields) {
        DrawPanel(f.x1, 6, f.x2, 33, 8, 15, 6, 1);
        DrawPanel(f.fieldX1, 10, f.fieldX2, 29, 15, 8, 7, 1);
        DrawMessage(uint16_t(f.x1 + 6), 12, f.label, 0xE4, 1, false);
    }
    DrawFrame(497, 6, 633, 33, 8, 15, 1);
    DrawPanel(498, 7, 632, 32, 15, 8, 7, 1);
    DrawPicture(8, 40, 11, 15);
}

void DrawNumber(uint16_t x, uint16_t y, int32_t value, uint8_t width) {
    const std::string text = RightAlignedInBox(value, width);
    // Clears the old digits first; the right edge is inclusive, so width 4 clears 33 columns.
    FillRect(x, y, uint16_t(x + 8 * width), uint16_t(y + 14), 7);
    DrawString(x, y, text, 0x01, 0, false);
}

// The box is repainted first so that a lost life disappears. The fifth figure starts at x = 605; a
// sixth would start at 631, on the box's edge.
void DrawLives(uint8_t n) {
    if (n > 5) n = 5;
    DrawPanel(498, 7, 632, 32, 15, 8, 7, 1);
    for (uint16_t i = 1; i <= n; ++i)
        DrawSprite(uint16_t(475 + 26 * i), 8, FrameStanding, SpriteSave, false, false);
}

void Banner(uint16_t width, uint16_t message, bool save) {
    uint16_t x = uint16_t((640 - width) / 2);
    // Taken before anything is drawn, so that it holds the screen under the banner. Width 320
    // spans x 160 to 480.
    if (save) SaveRect(x, 224, uint16_t(x + width), 291, RectSaveHighBase, true);
    FillRect(x, 224, uint16_t(x + width), 291, 2);
    DrawFrame(uint16_t(x + 1), 225, uint16_t(x + width - 1), 290, 0, 0, 1);
    DrawPanel(uint16_t(x + 12), 236, uint16_t(x + width - 12), 279, 15, 8, 10, 2);
    DrawFrame(uint16_t(x + 16), 240, uint16_t(x + width - 16), 275, 8, 8, 1);
    DrawMessage(0, 244, message, 0x55, 2, true);
}
