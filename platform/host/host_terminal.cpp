// The final text screen for the host's terminal, in the screen's own colours.
#include "platform/host/host_terminal.h"
#include "platform/pc/codepage.h"
#include "platform/pc/observe.h"

namespace {

constexpr int Columns = 80;
constexpr int Rows = 25;
constexpr uint8_t DefaultAttribute = 0x07;
constexpr uint8_t TextMode = 0x03;

// PC colour order (blue before red) to the terminal's.
constexpr int AnsiColour[8] = {0, 4, 2, 6, 1, 5, 3, 7};

bool IsBlank(uint8_t c) { return c == 0x20 || c == 0x00; }

std::string Sgr(uint8_t attribute) {
    int fg = attribute & 7, bg = (attribute >> 4) & 7;
    return "\x1b[0;" + std::to_string((attribute & 8 ? 90 : 30) + AnsiColour[fg]) + ";" +
           std::to_string(40 + AnsiColour[bg]) + "m";
}

} // namespace

std::string FinalTextScreen(bool colours) {
    if (VgaCurrentMode() != TextMode) return {};
    int cursorRow, cursorColumn;
    TextScreenCursor(cursorRow, cursorColumn);
    // The row the cursor stands in counts once something stands left of it.
    int last = cursorColumn > 0 ? cursorRow : cursorRow - 1;
    if (last >= Rows) last = Rows - 1;
    std::string out;
    bool anything = false;
    for (int row = 0; row <= last; ++row) {
        int end = Columns;
        while (end > 0 && IsBlank(TextScreenCharacter(row, end - 1)) &&
               TextScreenAttribute(row, end - 1) == DefaultAttribute)
            --end;
        if (end > 0) anything = true;
        int current = -1;
        for (int column = 0; column < end; ++column) {
            uint8_t a = TextScreenAttribute(row, column);
            if (colours && a != current) {
                out += Sgr(a);
                current = a;
            }
            uint8_t c = TextScreenCharacter(row, column);
            AppendUtf8(out, c == 0 ? U' ' : CodePageToUnicode(c));
        }
        if (colours && current >= 0) out += "\x1b[0m";
        out += '\n';
    }
    return anything ? out : std::string();
}
