// Frames, panels, buttons, menu bands, tick boxes and value boxes, pixel for pixel.
// Widgets that may lie under the pointer hide it around their drawing with one nested
// hide/show pair, so a pointer the caller has hidden stays hidden.
#include "widgets/panels.h"

#include <string>

#include "base/texts.h"
#include "display/font.h"
#include "display/mouse.h"
#include "display/planar.h"
// DrawFrame lays nested outlines and DrawPanel fills what they enclose; the widgets put a glyph or
// a catalogue message on top. A sunken or pressed look is the same panel with light and dark
// colours exchanged. No state is kept between calls, so a change is shown by drawing the widget
// again at the same place, its fill wiping the old label.
void DrawFrame(uint16_t x1, uint16_t y1, uint16_t x2, uint16_t y2, uint8_t light, uint8_t dark, uint8_t n) {
    for (uint16_t i = 0; i < n; ++i) {
        uint16_t left = uint16_t(x1 + i), top = uint16_t(y1 + i);
        uint16_t right = uint16_t(x2 - i), bottom = uint16_t(y2 - i);
        // Later lines cover earlier ones at the corners.
        DrawVLine(left, top, uint16_t(bottom - top), light);
        DrawHLine(left, top, uint16_t(right - left), light);
        DrawVLine(right, top, uint16_t(bottom - top), dark);
        DrawHLine(left, bottom, uint16_t(right - left), dark);
    }
}

void DrawPanel(uint16_t x1, uint16_t y1, uint16_t x2, uint16_t y2, uint8_t light, uint8_t dark,
               uint8_t fill, uint8_t depth) {
    DrawFrame(x1, y1, x2, y2, light, dark, depth);
    // The rings take depth pixels on each side: from 344 to 367 with depth 2 the fill runs from
    // 346 to 365.
    FillRect(uint16_t(x1 + depth), uint16_t(y1 + depth), uint16_t(x2 - depth), uint16_t(y2 - depth), fill);
}

void DrawGlyphButton(uint16_t x, uint16_t y, uint8_t glyph, uint8_t fill, uint8_t colours,
                     bool raised, bool wide) {
    uint16_t right = uint16_t(x + (wide ? 23 : 15)), bottom = uint16_t(y + (wide ? 15 : 23));
    uint16_t labelX = uint16_t(x + (wide ? 6 : 3)), labelY = uint16_t(y + (wide ? 3 : 7));
    uint8_t light = raised ? 15 : 8, dark = raised ? 8 : 15;
    uint16_t offset = raised ? 0 : 1;
    PointerOn(false);
    DrawPanel(x, y, right, bottom, light, dark, fill, 2);
    // A wide button at (344, 272) has its label at (350, 275), and at (351, 276) when pressed.
    DrawString(uint16_t(labelX + offset), uint16_t(labelY + offset), std::string(1, char(glyph)), colours, 1,
               false);
    PointerOn(true);
}

void DrawTextButton(uint16_t x1, uint16_t y, uint16_t x2, uint16_t message, bool raised) {
    int length = int(GetMessage(message).size());
    uint16_t offset = raised ? 0 : 1;
    // Signed arithmetic at 9 pixels a character: from 100 to 219, five characters leave 74 pixels,
    // so the caption starts at 137. A caption wider than the button gives a negative half and
    // starts left of x1.
    uint16_t captionX = uint16_t(x1 + (int(x2) - int(x1) - 9 * length) / 2 + offset);
    // Waiting before the pointer is hidden keeps it on screen during the wait.
    WaitRetrace();
    PointerOn(false);
    DrawPanel(x1, y, x2, uint16_t(y + 23), raised ? 15 : 8, raised ? 8 : 15, 7, 2);
    DrawMessage(captionX, uint16_t(y + 5 + offset), message, raised ? 0x70 : 0x74, 1, false);
    PointerOn(true);
}

void DrawMenuEntry(uint16_t y, uint16_t message, bool highlighted) {
    PointerOn(false);
    // Both branches cover the same rectangle, so the plain fill also removes the highlight's
    // outline.
    if (highlighted)
        DrawPanel(216, uint16_t(y - 3), 423, uint16_t(y + 17), 15, 8, 9, 1);
    else
        FillRect(216, uint16_t(y - 3), 423, uint16_t(y + 17), 7);
    // The band's middle, 319.5, is that of the 640-pixel screen, so centring on the screen centres
    // in the band.
    DrawMessage(0, y, message, highlighted ? 0x1F : 0x78, 1, true);
    PointerOn(true);
}

void DrawCheckBox(uint16_t x, uint16_t y, bool ticked) {
    PointerOn(false);
    DrawPanel(x, y, uint16_t(x + 15), uint16_t(y + 13), 8, 15, 7, 1);
    if (ticked) DrawString(uint16_t(x + 4), uint16_t(y + 2), std::string(1, char(GlyphTick)), 0x01, 0, false);
    PointerOn(true);
}

void DrawValueBox(uint16_t x, uint16_t y, uint8_t n) {
    DrawPanel(x, y, uint16_t(x + 89), uint16_t(y + 17), 8, 15, 7, 1);
    DrawMessage(uint16_t(x + 5), uint16_t(y + 1), uint16_t(MsgValueNames + n), 0x01, 0, false);
}
