// The tile editor's dialog as drawn: the box and its title, the magnified view's well
// with rulers and grid lines, the tool buttons, the colour swatches and the indicator.
#include <string>

#include "base/game_state.h"
#include "base/texts.h"
#include "display/font.h"
#include "display/mouse.h"
#include "display/planar.h"
#include "editors/tile_editor.h"
#include "widgets/dialog_window.h"
#include "widgets/panels.h"

namespace {

void DrawGlyphAt(uint16_t x, uint16_t y, uint8_t glyph, uint8_t colours) {
    DrawString(x, y, std::string(1, char(glyph)), colours, 1, false);
}

// Tick marks around the view: small ones every four pixels of the tile, long ones every
// eight, on all four sides.
void DrawRulers() {
    for (uint16_t i = 0; i < 5; ++i) {
        DrawGlyphAt(195, uint16_t(166 + 32 * i), 0x11, 0x71);
        DrawGlyphAt(398, uint16_t(166 + 32 * i), 0x11, 0x71);
        DrawGlyphAt(uint16_t(238 + 32 * i), 117, 0x13, 0x71);
        DrawGlyphAt(uint16_t(238 + 32 * i), 320, 0x13, 0x71);
    }
    for (uint16_t i = 0; i < 4; ++i) {
        DrawGlyphAt(195, uint16_t(134 + 64 * i), 0x10, 0x71);
        DrawGlyphAt(401, uint16_t(134 + 64 * i), 0x10, 0x71);
        DrawGlyphAt(uint16_t(206 + 64 * i), 117, 0x12, 0x71);
        DrawGlyphAt(uint16_t(206 + 64 * i), 323, 0x12, 0x71);
    }
}

// Over the eighth column and row of every 8 x 8 block, which the magnified picture
// leaves alone.
void DrawViewGrid() {
    for (uint16_t i = 0; i < TileSide; ++i) {
        DrawVLine(uint16_t(215 + 8 * i), 136, 192, 8);
        DrawHLine(208, uint16_t(143 + 8 * i), 191, 8);
    }
}

} // namespace

void ToolButton(uint8_t id, bool raised, uint8_t colour) {
    const uint8_t light = raised ? 15 : 8, dark = raised ? 8 : 15;
    const uint16_t offset = raised ? 0 : 1;
    const uint8_t label = uint8_t(id + 1);
    PointerOn(false);
    if (id <= 6) {
        DrawPanel(uint16_t(208 + 32 * id), 344, uint16_t(231 + 32 * id), 359, light, dark, 7, 2);
        DrawGlyphAt(uint16_t(214 + 32 * id + offset), uint16_t(347 + offset), label, raised ? 0xF0 : 0x74);
    } else if (id <= 18) {
        DrawPanel(416, uint16_t(32 * id - 88), 431, uint16_t(32 * id - 65), light, dark, 7, 2);
        DrawGlyphAt(uint16_t(419 + offset), uint16_t(32 * id - 81 + offset), label, raised ? 0xF0 : 0x74);
    } else if (id <= 20) {
        DrawPanel(416, uint16_t(16 * id + 32), 439, uint16_t(16 * id + 47), light, dark, 11, 2);
        DrawGlyphAt(uint16_t(422 + offset), uint16_t(16 * id + 35 + offset), label, raised ? 0xF0 : 0xEC);
    } else if (id == ToolSwatch) {
        const uint16_t q = colour % 8, r = colour / 8 % 2;
        DrawPanel(uint16_t(248 + 24 * q), uint16_t(376 + 16 * r), uint16_t(271 + 24 * q), uint16_t(391 + 16 * r),
                  light, dark, colour, 2);
    }
    PointerOn(true);
}

void DrawColourIndicator() {
    PointerOn(false);
    DrawPanel(200, 376, 239, 407, 8, 15, GameState.RightColour, 2);
    DrawPanel(209, 385, 230, 398, 15, 8, GameState.LeftColour, 2);
    PointerOn(true);
}

void DrawTileEditor() {
    PointerOn(false);
    DrawTitledWindow(184, 96, 455, 423, TallTitleBand, 9, GetMessage(MsgTileEditorTitle), 0x9F);
    DrawPanel(206, 134, 401, 329, 8, 15, 0, 2);
    DrawRulers();
    DrawViewGrid();
    PointerOn(true);
    for (uint8_t c = 0; c < 16; ++c) ToolButton(ToolSwatch, true, c);
    DrawColourIndicator();
    for (uint8_t id = 0; id <= 12; ++id)
        if (id != 6) ToolButton(id, true, 0);
    ToolButton(ToolOk, true, 0);
    ToolButton(ToolCancel, true, 0);
}
