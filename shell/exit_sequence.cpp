// The exit screen: the rules of the game on black, the logo, and a figure walking to and
// fro along the bottom until a key or a click.
#include "shell/program.h"

#include "base/texts.h"
#include "devices/delay.h"
#include "devices/keyboard.h"
#include "display/font.h"
#include "display/palette.h"
#include "display/pictures.h"
#include "display/sprites.h"
#include "base/random.h"

namespace {
constexpr uint16_t WalkY = 392;
constexpr int16_t RightTurn = 614, LeftTurn = 2;
}

void ExitAnimation() {
    int16_t x = 0, step = 2;
    uint8_t counter = 0;
    uint16_t look = 0;
    CaptureUnder(0, 376, SpriteSave);
    for (;;) {
        // Frames 0 and 1 face left, 2 and 3 right; the two alternate every 8 steps.
        uint16_t base = step >= 0 ? 2 : 0;
        ++counter;
        if (counter & 0x08) ++base;
        DrawSprite(uint16_t(x), WalkY, uint16_t(look + base), SpriteSave, true, true);
        Delay(1);
        x = int16_t(x + step);
        if (x > RightTurn || x < LeftTurn) {
            uint16_t r = Random(2);
            step = x > RightTurn ? -2 : 2;
            look = uint16_t(32 * r);
        }
        if (KeyOrClick()) return;
    }
}

void ExitSequence() {
    ScreenTransition(HideScreen);
    FlushKeyboard();

    DrawMessage(0, 428, MsgExitNoteFree, 0xE6, 1, true);
    DrawMessage(0, 448, MsgExitNoteNetwork, 0x39, 1, true);
    DrawMessage(0, 464, MsgExitNoteEditor, 0x39, 1, true);
    DrawMessage(0, 0, MsgExitHowToPlay, 0xF7, 2, true);
    for (uint16_t i = 0; i < 6; ++i) {
        uint16_t y = uint16_t(36 + 32 * i);
        DrawMessage(0, y, uint16_t(MsgExitFirstKey + 2 * i), 0xA2, 2, false);
        DrawMessage(216, y, uint16_t(MsgExitFirstRule + 2 * i), 0xB3, 2, false);
    }
    SetPaletteEntry(5, 0, 0, 0, 0);
    DrawPicture(160, 240, 4, 15);
    DrawMessage(0, 304, MsgThanksForPlaying, 0x0C, 1, true);
    DrawMessage(0, 324, MsgGoodLuck, 0xFE, 2, true);
    DrawMessage(0, 360, MsgExitAnyKey, 0x0A, 1, true);
    FadePalette(FadeToTarget);

    ExitAnimation();

    ScreenTransition(HideScreen);
    FinishRun();
    FlushKeyboard();
}
