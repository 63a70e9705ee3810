// The tile editor's dialog at work: the backup, the poll loop over tools, swatches, the
// magnified view, OK and Cancel and the maze editor's palette, and the live palette box.
#include "editors/tile_editor.h"

#include <cstring>

#include "base/game_state.h"
#include "devices/delay.h"
#include "devices/keyboard.h"
#include "display/mouse.h"
#include "display/planar.h"
#include "display/sprites.h"
#include "display/tile_previews.h"
#include "editors/maze_editor.h"
#include "game/board.h"
#include "records/level_set.h"

TilePixels PixelGrid{};

namespace {

// Every change goes into the level's tile at once, so that its palette box can show it.
void StoreTile(uint8_t k) {
    PixelsToTile(PixelGrid, CurrentLevelRecord.Tiles[k]);
}

void DrawPaletteBox(uint8_t k) {
    PointerOn(false);
    DrawCell(uint16_t(32 * k + 8), 8, k, false, false);
    PointerOn(true);
}

void UseTool(uint8_t id, uint8_t k, bool newPress) {
    ToolButton(id, false, 0);
    ApplyTileTool(id, PixelGrid, GameState.LeftColour, GameState.RightColour);
    StoreTile(k);
    DrawPaletteBox(k);
    DrawMagnified(PixelGrid);
    if (newPress) Delay(200);
    ToolButton(id, true, 0);
}

void ChooseColour(uint8_t c, uint16_t buttons) {
    ToolButton(ToolSwatch, false, c);
    if (buttons & 1) GameState.LeftColour = c;
    if (buttons & 2) GameState.RightColour = c;
    DrawColourIndicator();
    Delay(200);
    ToolButton(ToolSwatch, true, c);
}

void Paint(uint16_t px, uint16_t py, uint16_t buttons, uint8_t k, bool newPress) {
    // The right button wins when both are down.
    const uint8_t colour = (buttons & 2) ? GameState.RightColour : GameState.LeftColour;
    PixelGrid[TileSide * py + px] = colour;
    StoreTile(k);
    WaitRetrace();
    DrawPaletteBox(k);
    PointerOn(false);
    FillRect(uint16_t(208 + 8 * px), uint16_t(136 + 8 * py), uint16_t(214 + 8 * px), uint16_t(142 + 8 * py), colour);
    PointerOn(true);
    if (newPress) Delay(200);
}

// Palette box i of the maze editor (7 the clipboard) becomes the picture.
void Paste(uint8_t i, uint8_t k, bool newPress) {
    TileToPixels(i < TileCount ? CurrentLevelRecord.Tiles[i] : TileClipboard, PixelGrid);
    StoreTile(k);
    WaitRetrace();
    DrawPaletteBox(k);
    DrawMagnified(PixelGrid);
    if (newPress) Delay(200);
}

} // namespace

bool TileEditor(uint8_t k) {
    if (k >= TileCount) return false;
    TileBitmap& tile = CurrentLevelRecord.Tiles[k];
    // The pointer is hidden before the screen under the dialog is saved, so that its image
    // is never saved with it.
    SetPointerVisible(false);
    SaveRect(184, 96, 455, 423, 0, false);
    TileBitmap backup;
    std::memcpy(backup, tile, TileBytes);
    DrawTileEditor();
    TileToPixels(tile, PixelGrid);
    DrawMagnified(PixelGrid);
    SetPointerVisible(true);
    Delay(500);   // the click that opened the dialog does not act in it

    bool result = false, done = false;
    uint16_t x = 0, y = 0, buttons = 0;
    while (!done) {
        const uint16_t prevButtons = buttons;
        GetMouseState(x, y, buttons);
        const uint16_t key = ReadKey(false);
        if (key == KeyEnter || key == KeyEscape) {
            x = 416;
            y = key == KeyEnter ? 336 : 352;
            buttons = 1;
        }
        if (buttons == 0) continue;
        const bool newPress = buttons != prevButtons;

        if (207 < x && x < 400 && (x - 208) % 32 < 24 && 343 < y && y < 360) {
            UseTool(uint8_t((x - 208) / 32), k, newPress);
        } else if (415 < x && x < 432 && 135 < y && y < 320 && (y - 136) % 32 < 24) {
            UseTool(uint8_t(7 + (y - 136) / 32), k, newPress);
        } else if (247 < x && x < 440 && 375 < y && y < 408) {
            ChooseColour(uint8_t(8 * ((y - 376) / 16) + (x - 248) / 24), buttons);
        } else if (207 < x && x < 400 && 135 < y && y < 328) {
            if (buttons & 3) Paint(uint16_t((x - 208) / 8), uint16_t((y - 136) / 8), buttons, k, newPress);
        } else if (415 < x && x < 440 && 335 < y && y < 368) {
            const uint8_t b = uint8_t((y - 336) / 16);
            ToolButton(uint8_t(ToolOk + b), false, 0);
            if (newPress) Delay(200);
            result = b == 0;
            if (!result) std::memcpy(tile, backup, TileBytes);
            DrawPaletteBox(k);
            ToolButton(uint8_t(ToolOk + b), true, 0);
            done = true;
        } else if (8 < x && x < 255 && (x - 8) % 32 < 24 && 7 < y && y < 32) {
            Paste(uint8_t((x - 8) / 32), k, newPress);
        }
    }
    RestoreRect();
    return result;
}
