// The maze editor's palette in its two modes, the mode button, the grid lines and the
// start figures on the board.
#include <string>

#include "base/board_geometry.h"
#include "base/texts.h"
#include "devices/delay.h"
#include "display/font.h"
#include "display/mouse.h"
#include "display/planar.h"
#include "display/sprites.h"
#include "editors/maze_editor.h"
#include "editors/maze_visit.h"
#include "game/board.h"
#include "game/pursuers.h"
#include "records/level_set.h"
#include "widgets/panels.h"

namespace {

constexpr uint8_t GridColour = 8;
constexpr uint16_t BoardRight = 631, BoardBottom = 471;

bool IsPlaced(const StartPosition& start) { return IsCellCorner(start.X, start.Y); }

} // namespace

uint8_t FigurePaletteFrame(uint8_t i) {
    // The frames are data of the catalogue; a frame the sheet does not have would draw
    // nothing, so anything out of its range stands for frame 0.
    const std::string frames = GetMessage(MsgPaletteFrames);
    if (i >= frames.size()) return 0;
    // Characters '0' to 'S' give frames 0 to 35; 'A', for example, is 65 - 48 = 17.
    int frame = int(static_cast<unsigned char>(frames[i])) - '0';
    return frame >= 0 && frame < 36 ? uint8_t(frame) : 0;
}

// Leaves the pointer alone, so callers hide it first. In cell mode the box number is also the cell
// code and tile number, except for the clipboard's box.
void DrawPaletteContent(uint16_t i) {
    const uint16_t x = PaletteContentX(i);
    if (EditorVisit.FigureMode) {
        // A figure need not cover its whole square as a tile does, so the old content is blanked
        // first.
        FillRect(x, PaletteContentY, uint16_t(x + 23), uint16_t(PaletteContentY + 23), 0);
        DrawSprite(x, PaletteContentY, FigurePaletteFrame(uint8_t(i)), SpriteSave, false, false);
    } else {
        if (i == ClipboardBox) DrawTile(x, PaletteContentY, TileClipboard, false, false);
        else DrawCell(x, PaletteContentY, uint8_t(i), false, false);
    }
}

void DrawPalette() {
    PointerOn(false);
    for (uint16_t i = 0; i < PaletteBoxes; ++i) {
        // The two-pixel edge leaves just the content square free: box 1 runs from 38 to 65, its
        // content from 40 to 63.
        DrawPanel(uint16_t(32 * i + 6), 6, uint16_t(32 * i + 33), 33, 8, 15, 0, 2);
        DrawPaletteContent(i);
    }
    PointerOn(true);
}

void DrawModeButton() {
    DrawFrame(263, 7, 280, 32, 8, 15, 1);
    if (EditorVisit.FigureMode) DrawGlyphButton(264, 8, GlyphArrowUp, 7, 0x74, false, false);
    else DrawGlyphButton(264, 8, GlyphArrowDown, 7, 0x70, true, false);
}

void SwitchMode() {
    WaitRetrace();
    // The flag flips first, so that the palette and the button are drawn in the new mode.
    EditorVisit.FigureMode = !EditorVisit.FigureMode;
    DrawModeButton();
    PointerOn(false);
    for (uint16_t i = 0; i < PaletteBoxes; ++i) DrawPaletteContent(i);
    if (EditorVisit.FigureMode) DrawStartFigures();
    else EraseStartFigures();
    PointerOn(true);
    // Drawing or erasing figures can paint over the lines in their cells, so the lines go on last.
    if (ShowGrid) DrawGridLines(true);
    // The editor's loop acts on a button for as long as it is held; without this pause one click
    // could flip the mode back again.
    Delay(200);
}

// Touches only the screen: the records keep their positions, so the figures can return with the
// next switch.
void EraseStartFigures() {
    for (const StartPosition& start : CurrentLevelRecord.Starts)
        if (IsPlaced(start))
            DrawCell(uint16_t(start.X), uint16_t(start.Y), CellAt(uint16_t(start.X), uint16_t(start.Y)), false, false);
}

// Nothing under the lines is saved, so hiding them means painting the whole board. That also wipes
// the start figures, which a caller in figure mode has to draw again.
void DrawGridLines(bool show) {
    WaitRetrace();
    PointerOn(false);
    if (show) {
        for (uint16_t i = 0; i < BoardColumns; ++i)
            DrawVLine(uint16_t(31 + CellSize * i), BoardTop, uint16_t(BoardBottom - BoardTop + 1), GridColour);
        for (uint16_t i = 0; i < BoardRows; ++i)
            DrawHLine(BoardLeft, uint16_t(63 + CellSize * i), uint16_t(BoardRight - BoardLeft), GridColour);
    } else {
        DrawBoard();
    }
    PointerOn(true);
}

void RedrawBoard(bool show) {
    PointerOn(false);
    DrawBoard();
    if (show) DrawGridLines(true);
    PointerOn(true);
}

void DrawStartFigures() {
    const StartPosition* starts = CurrentLevelRecord.Starts;
    for (int i = 0; i < 5; ++i)
        if (IsPlaced(starts[i]))
            DrawSprite(uint16_t(starts[i].X), uint16_t(starts[i].Y), FrameForDir(starts[i].Direction, i == 0),
                       SpriteSave, false, false);
}

void ClearStarts() {
    PointerOn(false);
    for (StartPosition& start : CurrentLevelRecord.Starts) {
        if (IsPlaced(start))
            DrawCell(uint16_t(start.X), uint16_t(start.Y), CellAt(uint16_t(start.X), uint16_t(start.Y)), false, false);
        // Cleared only after the cell is repainted, because the position is what finds the cell.
        // Grid lines there are lost, and the caller puts them back.
        start = StartPosition{0, 0, 0};
    }
    PointerOn(true);
}
