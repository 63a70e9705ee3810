// The dialog window: the rim, the band and its title.
#include "widgets/dialog_window.h"

#include "display/font.h"
#include "display/planar.h"
#include "widgets/panels.h"

void DrawTitledWindow(uint16_t left, uint16_t top, uint16_t right, uint16_t bottom, uint16_t bandRows,
                      uint8_t band, const std::string& title, uint8_t titleColours) {
    const uint16_t bandBottom = uint16_t(top + 3 + bandRows);
    DrawPanel(left, top, right, bottom, 15, 8, 7, 2);
    FillRect(uint16_t(left + 4), uint16_t(top + 4), uint16_t(right - 4), bandBottom, band);
    DrawFrame(uint16_t(left + 3), uint16_t(top + 3), uint16_t(right - 3), uint16_t(bottom - 3), 8, 8, 1);
    DrawHLine(uint16_t(left + 3), uint16_t(bandBottom + 1), uint16_t(right - left - 6), 8);
    // The title's top row sits as far below the band's top as in the short band.
    DrawString(0, uint16_t(top + 3 + bandRows - ShortTitleBand), title, titleColours, 1, true);
}
