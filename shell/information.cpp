// The information page: the program's name and version large in the middle, a pointer
// to the read-me at the bottom, until any key (the mouse is not read).
#include "shell/information.h"

#include "base/texts.h"
#include "devices/keyboard.h"
#include "display/font.h"
#include "display/mouse.h"
#include "display/palette.h"

void ShowInformation() {
    DrawMessage(0, 216, MsgInfoTitle, 0xB9, 3, true);
    DrawMessage(0, 460, MsgInfoHint, 0x0E, 1, true);
    FadePalette(1);
    while (ReadKey(false) == 0) {
    }
    ScreenTransition(0);
    SetPointerVisible(true);
}
