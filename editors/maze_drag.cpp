// Dragging in the maze editor: picking an item up from the palette or the board, the
// image that follows the pointer over its saved background, and the drop onto the nearest
// cell or onto the clipboard box.
#include <algorithm>
#include <cstring>

#include "base/board_geometry.h"
#include "display/mouse.h"
#include "display/sprites.h"
#include "editors/maze_editor.h"
#include "editors/maze_visit.h"
#include "editors/tile_editor.h"
#include "game/board.h"
#include "game/pursuers.h"
#include "records/level_set.h"

namespace {

constexpr uint16_t LastCellX = BoardLeft + CellSize * (BoardColumns - 1);   // 608
constexpr uint16_t LastCellY = BoardTop + CellSize * (BoardRows - 1);       // 448

bool IsPlaced(const StartPosition& start) { return IsCellCorner(start.X, start.Y); }

// The top-left corner of the cell that holds pixel (x, y) of the board.
uint16_t CornerX(uint16_t x) { return uint16_t(BoardLeft + CellSize * ((x - BoardLeft) / CellSize)); }
uint16_t CornerY(uint16_t y) { return uint16_t(BoardTop + CellSize * ((y - BoardTop) / CellSize)); }

// The drag image at (x, y) by a moving draw: the saved background goes back, the one at
// the new place is saved, the image is drawn, all at the retrace.
void DrawDragImage(uint16_t x, uint16_t y) {
    if (EditorVisit.FigureMode) DrawSprite(x, y, EditorVisit.DragFrame, SpriteSave, true, true);
    else DrawCell(x, y, EditorVisit.DragCode, true, true);
}

void StartDrag(uint16_t x, uint16_t y) {
    EditorVisit.Dragging = true;
    SetPointerVisible(false);
    CaptureUnder(uint16_t(x - 8), uint16_t(y - 8), SpriteSave);
    DrawDragImage(uint16_t(x - 8), uint16_t(y - 8));
}

// A start taken off its cell by a moving draw (which also takes the drag image away);
// the background at the drop cell is then saved again, so that the figure drawn there
// at the end lands on a clean cell.
void TakeOff(StartPosition& start, uint16_t dropX, uint16_t dropY) {
    DrawCell(uint16_t(start.X), uint16_t(start.Y), CellAt(uint16_t(start.X), uint16_t(start.Y)), true, true);
    CaptureUnder(dropX, dropY, SpriteSave);
    start = StartPosition{0, 0, 0};
}

void DropFigure(uint16_t x, uint16_t y) {
    StartPosition* starts = CurrentLevelRecord.Starts;
    const int16_t p = EditorVisit.DragIndex;
    for (int i = 0; i < 5; ++i)
        if (starts[i].X == int16_t(x) && starts[i].Y == int16_t(y)) TakeOff(starts[i], x, y);
    if (p < 4) {
        if (IsPlaced(starts[0])) TakeOff(starts[0], x, y);
        starts[0] = StartPosition{int16_t(x), int16_t(y), int16_t(p + 1)};
    } else {
        int free = 1;
        while (free <= 4 && IsPlaced(starts[free])) ++free;
        if (free > 4) {
            free = 4;   // all four stand: pursuer 4 moves here
            TakeOff(starts[4], x, y);
        }
        starts[free] = StartPosition{int16_t(x), int16_t(y), int16_t(p - 3)};
    }
    const uint8_t frame = p >= 0 && p < 8 ? FigurePaletteFrame(uint8_t(p)) : EditorVisit.DragFrame;
    DrawSprite(x, y, frame, SpriteSave, true, true);
}

} // namespace

void PickUpFromPalette(uint8_t i, uint16_t buttons, uint16_t x, uint16_t y) {
    if (EditorVisit.FigureMode) {
        EditorVisit.DragIndex = int16_t(i);
        EditorVisit.DragFrame = FigurePaletteFrame(i);
        StartDrag(x, y);
        return;
    }
    if (i == ClipboardBox) return;   // the clipboard is filled by drops only
    if (buttons == 1) {
        EditorVisit.DragCode = i;
        StartDrag(x, y);
    } else if (TileEditor(i)) {
        RedrawBoard(ShowGrid);
    }
}

void PickUpFromBoard(uint16_t x, uint16_t y, uint16_t buttons) {
    x = std::min<uint16_t>(x, 616);
    y = std::min<uint16_t>(y, 456);
    const uint16_t cornerX = CornerX(x), cornerY = CornerY(y);
    if (!EditorVisit.FigureMode) {
        EditorVisit.DragCode = StoredCellAt(x, y);
        if (buttons & 2) {
            // Moved, not copied: the cell is emptied at once, whatever the drop does.
            SetCell(x, y, CellFloor);
            DrawCell(cornerX, cornerY, CellFloor, false, true);
            if (ShowGrid) DrawGridLines(true);
        }
        StartDrag(x, y);
        return;
    }
    StartPosition* starts = CurrentLevelRecord.Starts;
    for (int i = 0; i < 5; ++i) {
        if (starts[i].X != int16_t(cornerX) || starts[i].Y != int16_t(cornerY)) continue;
        // The stored direction as it is: a pursuer facing 0 is picked up as the player
        // facing down, and a direction no palette box has is dropped as it was taken.
        const int16_t dir = starts[i].Direction;
        EditorVisit.DragIndex = int16_t(i == 0 ? dir - 1 : dir + 3);
        EditorVisit.DragFrame = FrameForDir(dir, i == 0);
        DrawCell(cornerX, cornerY, CellAt(cornerX, cornerY), false, false);
        if (ShowGrid) DrawGridLines(true);
        StartDrag(x, y);
        starts[i] = StartPosition{0, 0, 0};
        return;
    }
}

void MoveDragImage(uint16_t x, uint16_t y) {
    DrawDragImage(uint16_t(x - 8), uint16_t(y - 8));
}

void DropDragged(uint16_t x, uint16_t y) {
    if (x < 632 && 27 < y && y < 470) {
        // The cell nearest to the image's top-left corner (x - 8, y - 8).
        x = std::max<uint16_t>(x, BoardLeft);
        y = std::max<uint16_t>(y, BoardTop);
        const uint16_t cellX = std::min<uint16_t>(uint16_t(BoardLeft + CellSize * ((x - 4) / CellSize)), LastCellX);
        const uint16_t cellY = std::min<uint16_t>(uint16_t(BoardTop + CellSize * ((y - 36) / CellSize)), LastCellY);
        if (EditorVisit.FigureMode) {
            DropFigure(cellX, cellY);
        } else {
            DrawCell(cellX, cellY, EditorVisit.DragCode, true, true);
            SetCell(cellX, cellY, EditorVisit.DragCode);
        }
        if (ShowGrid) DrawGridLines(true);
    } else if (!EditorVisit.FigureMode && 231 < x && x < 256 && y < 32 && EditorVisit.DragCode < TileCount) {
        std::memcpy(TileClipboard, CurrentLevelRecord.Tiles[EditorVisit.DragCode], TileBytes);
        DrawTile(PaletteContentX(ClipboardBox), PaletteContentY, TileClipboard, true, true);
    } else {
        RestoreUnder(SpriteSave);   // cancelled: nothing changes
    }
    EditorVisit.Dragging = false;
    SetPointerVisible(true);
}
