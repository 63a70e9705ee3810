// The tile editor: a dialog over the maze editor in which one tile picture of the current
// level is drawn pixel by pixel, magnified eight times.
#pragma once
#include <cstdint>

#include "editors/tile_tools.h"

extern TilePixels PixelGrid;    // the picture being edited, one byte a pixel

constexpr uint8_t ToolOk = 19, ToolCancel = 20, ToolSwatch = 255;

// Edits tile k (0 to 6) of the current level; true when it ended with OK (the tile keeps
// the changes), false for Cancel (the tile is as it was).
bool TileEditor(uint8_t k);

// One button of the dialog, raised or pressed: tools 0 to 5 below the view, 7 to 12
// beside it, OK (19) and Cancel (20); 255 is the swatch of colour. Hides the pointer.
void ToolButton(uint8_t id, bool raised, uint8_t colour);
// The dialog's frame, title, the well with its rulers and grid lines, the swatches, the
// colour indicator and all buttons raised; the picture itself is not drawn.
void DrawTileEditor();
// The two drawing colours: the right one around, the left one inside.
void DrawColourIndicator();
