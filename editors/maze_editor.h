// The maze editor: the level it keeps between visits, the tile clipboard and the grid
// switch, the screen itself and the board drawings it shares with its parts.
#pragma once
#include <cstdint>

#include "records/level_set.h"

extern LevelRecord EditorBuffer;          // the edited level, kept between visits
extern TileBitmap TileClipboard;          // a copied tile picture (palette box 7)
extern bool ShowGrid;                     // grid lines over the board while editing

// The editor screen, entry 9 of the main menu.
void MazeEditor();
// The edited level differs from the one last loaded or saved in the editor (in the editor,
// or kept for the next visit): closing the program would lose it.
bool MazeEditorHoldsChanges();

// With show, the grid lines over the last pixel column and row of every cell; without,
// the board drawn again, which paints over them.
void DrawGridLines(bool show);
// The board once, and the grid lines over it when show.
void RedrawBoard(bool show);
// The placed start positions as figures standing on their cells.
void DrawStartFigures();
// Every placed start position is taken off its cell (the cell drawn again) and cleared.
void ClearStarts();
