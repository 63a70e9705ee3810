// The maze editor: the level it keeps between visits, the tile clipboard and the grid
// switch, and the screen itself.
#pragma once
#include <cstdint>

#include "records/level_set.h"

extern LevelRecord EditorBuffer;          // the edited level, kept between visits
extern uint8_t TileClipboard[TileBytes];  // a copied tile picture (drawn by cell code 65535)
extern bool ShowGrid;                     // grid lines over the board while editing

// The editor screen, entry 9 of the main menu.
void MazeEditor();
