// The maze editor's lasting state. The editor screen is not part of this build: the menu
// entry returns to the menu at once.
#include "editors/maze_editor.h"

LevelRecord EditorBuffer{};
uint8_t TileClipboard[TileBytes]{};
bool ShowGrid = true;

void MazeEditor() {}
