// The information page: the program's name and version large in the middle, under it the
// window's (or the page's) keys, where the player's files are and how names take Czech
// letters, a pointer to the read-me at the bottom, until any key (the mouse is not read).
#include "shell/information.h"

#include <iterator>

#include "base/texts.h"
#include "platform/backend.h"
#include "devices/keyboard.h"
#include "display/font.h"
#include "display/mouse.h"
#include "display/palette.h"

namespace {
// The notes under the title, two or three lines to a subject; the first four tell the
// host's keys and where the files are, a window's or a page's.
constexpr uint16_t NoteRows[] = {292, 308, 332, 348, 372, 388, 404};
constexpr uint16_t HostNotes = 4;
}

void ShowInformation() {
    DrawMessage(0, 216, MsgInfoTitle, 0xB9, 3, true);
    const bool page = BackendHostKind() == HostKind::Page;
    for (uint16_t i = 0; i < std::size(NoteRows); ++i) {
        uint16_t message = uint16_t(MsgInfoWindowKeys + i);
        if (page && i < HostNotes) message = uint16_t(MsgInfoPageKeys + i);
        DrawMessage(0, NoteRows[i], message, 0x07, 0, true);
    }
    DrawMessage(0, 460, page ? MsgInfoPageHint : MsgInfoHint, 0x0E, 1, true);
    FadePalette(FadeToTarget);
    while (ReadKey(false) == 0) {
    }
    ScreenTransition(HideScreen);
    SetPointerVisible(true);
}
