// The text line editor: the working copy, its cursor and blink, keys and the mouse.
#include "records/line_editor.h"

#include "devices/delay.h"
#include "devices/keyboard.h"
#include "display/font.h"
#include "display/mouse.h"
#include "display/planar.h"
#include "platform/pc/bios_keyboard.h"

namespace {

// The cursor is a glyph of its own, drawn over the text and left out on the dark half of the
// blink.
constexpr uint8_t FieldColour = 7;
constexpr uint8_t TextColours = 0x71;
constexpr uint8_t CursorColours = 0x70;
constexpr uint8_t CursorGlyph = 31;

// Allows 8 pixels a character plus 2 on either side: at x 100 a field of 3 characters is filled
// from 98 to 126.
void ClearField(uint16_t x, uint16_t y, uint8_t maxLength) {
    FillRect(uint16_t(x - 2), y, uint16_t(x + 8 * maxLength + 2), uint16_t(y + 14), FieldColour);
}

// The working copy of the edit that runs, if one does.
const std::string* EditedWork = nullptr;

} // namespace

std::string LineBeingEdited() { return EditedWork ? *EditedWork : std::string(); }

int32_t ParseNumber(const std::string& text) {
    size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    // Empty text and a lone sign hold no digits and read as 0.
    if (i == text.size()) return 0;
    int64_t value = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') return 0;
        value = value * 10 + (text[i] - '0');
        // A number too large for 32 bits is not a number either.
        if (value > int64_t(INT32_MAX) + 1) return 0;
    }
    // The loop lets 2147483648 through because its negative fits 32 bits. "-2147483648" is
    // therefore accepted, while the same digits without the minus are turned down by the check
    // that follows.
    if (negative) value = -value;
    if (value > INT32_MAX || value < INT32_MIN) return 0;
    return int32_t(value);
}

namespace {
int TextEdits = 0;   // texts being typed (a dialog's editor may open another's)

struct TypingText {
    bool counted;
    explicit TypingText(bool text) : counted(text) { TextEdits += counted; }
    ~TypingText() { TextEdits -= counted; }
};
}   // namespace

bool TextBeingTyped() { return TextEdits > 0; }

std::string EditLine(uint16_t x, uint16_t y, const std::string& text, uint8_t maxLength,
                     int32_t minValue, int32_t maxValue, bool numeric, bool composition,
                     uint8_t& exitReason) {
    TypingText typing(!numeric);
    std::string work = text;
    const std::string saved = text;
    size_t pos = 0;
    uint8_t blink = 0;
    bool done = false;
    exitReason = ExitCancelled;
    EditedWork = &work;
    KeyboardLineEditing(true, x, y, 8 * maxLength, numeric);

    while (!done) {
        uint16_t key = ReadKey(composition);
        uint16_t mx, my, buttons;
        GetMouseState(mx, my, buttons);

        // The passes that went by in the polls' wait drew the field as it was shown.
        blink = uint8_t(blink + RetracesWaitedOut());
        WaitRetrace();
        SetPointerVisible(false);
        ClearField(x, y, maxLength);
        DrawString(x, y, work, TextColours, 0, false);
        if ((blink & 0x10) == 0)
            DrawString(uint16_t(x + 8 * pos - 7), y, std::string(1, char(CursorGlyph)), CursorColours, 0,
                       false);
        SetPointerVisible(true);
        Delay(1);
        ++blink;

        if (key == 0 && buttons == 0) {
            // Nothing typed: the field shows nothing new until the cursor's bit 4 turns.
            NextChangeAtRetrace(uint16_t(16 - (uint8_t(blink - 1) & 15)));
            continue;
        }

        switch (key) {
        case 0x0E00: work = saved; pos = work.size(); break;
        case KeyHome: case KeyUp: pos = 0; break;
        case KeyLeft: if (pos > 0) --pos; break;
        case KeyBackspace:
            if (pos > 0) { work.erase(pos - 1, 1); --pos; }
            break;
        case KeyRight: if (pos < work.size()) ++pos; break;
        case KeyEnd: case KeyDown: pos = work.size(); break;
        case KeyDelete: if (pos < work.size()) work.erase(pos, 1); break;
        case 0x9300: work.clear(); pos = 0; break;
        case KeyEnter: done = true; exitReason = ExitAccepted; break;
        case KeyEscape: work = saved; done = true; exitReason = ExitCancelled; break;
        default:
            if (key >= 0x20 && key <= 0xFF && work.size() < maxLength &&
                (!numeric || (key >= '0' && key <= '9'))) {
                work.insert(pos, 1, char(key));
                ++pos;
            }
            break;
        }

        // A click outside ends the edit even in the pass that read Enter or Escape: the
        // caller then treats it as a click on its own controls.
        if (buttons != 0) {
            int32_t left = int32_t(x) - 5, right = int32_t(x) + 8 * maxLength + 4;
            int32_t top = int32_t(y) - 1, bottom = int32_t(y) + 17;
            if (left < mx && mx < right && top < my && my < bottom) {
                int32_t at = (int32_t(mx) - int32_t(x) + 4) / 8;
                if (at < 0) at = 0;
                pos = size_t(at) < work.size() ? size_t(at) : work.size();
            } else {
                done = true;
                exitReason = ExitClickedOutside;
            }
        }
    }

    EditedWork = nullptr;
    KeyboardLineEditing(false, x, y, 8 * maxLength, numeric);
    SetPointerVisible(false);
    ClearField(x, y, maxLength);
    if (numeric) {
        int32_t value = ParseNumber(work);
        if (value > maxValue) value = maxValue;
        if (value < minValue) value = minValue;
        // The field shows the value itself ("007" as 7), right-aligned, and that is the
        // text given back.
        work = std::to_string(value);
        std::string shown = work;
        if (shown.size() < maxLength) shown.insert(0, maxLength - shown.size(), ' ');
        DrawString(x, y, shown, TextColours, 0, false);
    } else {
        DrawString(x, y, work, TextColours, 0, false);
    }
    SetPointerVisible(true);
    return work;
}
