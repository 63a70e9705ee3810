// One visit of the maze editor, shared by its files: the mode and the item being dragged,
// the palette and its figures, picking up and dropping.
#pragma once
#include <cstdint>

// The state of one visit: every visit starts in cell mode with nothing dragged.
struct MazeEditorVisit {
    bool FigureMode;        // the palette holds the eight figures; the starts are edited
    bool Dragging;          // an item follows the pointer (which is hidden meanwhile)
    uint8_t DragCode;       // cell mode: the cell's byte being dragged (0 to 6 but in a
                            // level loaded with others)
    int16_t DragIndex;      // figure mode: the palette index 0 to 7 of the figure (outside
                            // for a start loaded with a direction no box has)
    uint8_t DragFrame;      // figure mode: its sprite frame
};
extern MazeEditorVisit EditorVisit;

// Palette box i (0 to 7): a well at (32 i + 6, 6), its 24 x 24 content at (32 i + 8, 8).
constexpr uint16_t PaletteBoxes = 8;
constexpr uint16_t PaletteContentX(uint16_t i) { return uint16_t(32 * i + 8); }
constexpr uint16_t PaletteContentY = 8;
constexpr uint16_t ClipboardBox = 7;       // shows TileClipboard in cell mode

// The sprite frame of figure palette box i: character i + 1 of message 43 minus '0'.
// Boxes 0 to 3 are the player facing left, right, up, down; 4 to 7 a pursuer.
uint8_t FigurePaletteFrame(uint8_t i);
// The content of palette box i in the mode of the visit.
void DrawPaletteContent(uint16_t i);
// The eight wells and their contents.
void DrawPalette();
// The mode button: raised with the down arrow in cell mode, pressed with the up arrow in
// figure mode.
void DrawModeButton();
// Flips the mode: palette, button and the figures on the board follow.
void SwitchMode();
// The figures of the placed starts taken off the board: their cells drawn again.
void EraseStartFigures();

// Picking up from palette box i, or from the board under (x, y); buttons as polled.
void PickUpFromPalette(uint8_t i, uint16_t buttons, uint16_t x, uint16_t y);
void PickUpFromBoard(uint16_t x, uint16_t y, uint16_t buttons);
// The drag image follows the pointer at (x, y): its corner at (x - 8, y - 8).
void MoveDragImage(uint16_t x, uint16_t y);
// The item lands where the pointer was at (x, y) when the button was let go.
void DropDragged(uint16_t x, uint16_t y);
