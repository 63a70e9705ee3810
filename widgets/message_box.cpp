// The message box: layout from the body's length, save-under in the high store, a
// polling wait for Enter, Escape or a click on a button, and the pressed button shown
// for 200 ms before the screen beneath is restored.
#include "widgets/message_box.h"

#include "base/texts.h"
#include "devices/delay.h"
#include "devices/keyboard.h"
#include "display/font.h"
#include "display/mouse.h"
#include "display/planar.h"
#include "display/sprites.h"
#include "widgets/dialog_window.h"
#include "widgets/panels.h"

namespace {
constexpr uint16_t NoX = 272, YesX = 344, OkX = 308;
} // namespace

uint8_t MessageBox(uint16_t n, MessageBoxKind kind) { return MessageBoxText(GetDialogText(n), kind); }

uint8_t MessageBoxText(const std::string& text, MessageBoxKind kind) {
    const std::string body = text.substr(0, MessageBoxBodyLength);
    const bool question = kind == AskYesNo;
    const int width = 9 * int(body.size()) + 36;
    const uint16_t left = uint16_t((640 - width) / 2), right = uint16_t(left + width);
    const uint16_t top = MessageBoxTop, bottom = uint16_t(top + 84);

    // The pointer stays shown while the box is open, whatever the caller had.
    const bool wasVisible = PointerVisible;
    if (!wasVisible) SetPointerVisible(true);
    SetPointerVisible(false);
    SaveRect(left, top, right, bottom, RectSaveHighBase, true);
    DrawTitledWindow(left, top, right, bottom, ShortTitleBand, question ? 2 : 12, GetDialogText(DlgBoxTitle),
                     question ? 0x2F : 0xCF);
    DrawString(0, uint16_t(top + 30), body, question ? 0x78 : 0x74, 1, true);
    const uint16_t buttonY = uint16_t(top + 58);
    if (question) {
        DrawGlyphButton(YesX, buttonY, GlyphTick, 11, 0xF0, true, true);
        DrawGlyphButton(NoX, buttonY, GlyphCross, 11, 0xF0, true, true);
    } else {
        DrawGlyphButton(OkX, buttonY, GlyphTick, 11, 0xF0, true, true);
    }
    SetPointerVisible(true);

    int answer = -1;
    while (answer < 0) {
        uint16_t key = ReadKey(false);
        uint16_t mx, my, buttons;
        GetMouseState(mx, my, buttons);
        if (question) {
            if (key == KeyEnter) answer = 1;
            if (key == KeyEscape) answer = 0;
            // A click that answers overrides a key read in the same poll.
            if (buttons != 0 && top + 57 < my && my < top + 74) {
                if (mx >= NoX && mx <= NoX + 23) answer = 0;
                if (mx >= YesX && mx <= YesX + 24) answer = 1;
            }
        } else {
            if (key == KeyEnter || key == KeyEscape) answer = 1;
            if (buttons != 0 && mx >= OkX && mx <= OkX + 23 && my >= top + 58 && my <= top + 73)
                answer = 1;
        }
    }

    if (!question)
        DrawGlyphButton(OkX, buttonY, GlyphTick, 11, 0xEC, false, true);
    else if (answer == 1)
        DrawGlyphButton(YesX, buttonY, GlyphTick, 11, 0xEC, false, true);
    else
        DrawGlyphButton(NoX, buttonY, GlyphCross, 11, 0xEC, false, true);
    Delay(200);
    RestoreRect();
    if (!wasVisible) SetPointerVisible(false);
    return uint8_t(answer);
}
