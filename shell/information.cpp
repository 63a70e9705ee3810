// The information page: the program's name and version large in the middle, under it the
// window's keys, where the player's files are and how names take Czech letters, a pointer
// to the read-me at the bottom, until any key (the mouse is not read).
#include "shell/information.h"

#include <iterator>

#include "base/texts.h"
#include "devices/keyboard.h"
#include "display/font.h"
#include "display/mouse.h"
#include "display/palette.h"

namespace {
// The notes under the title, two to four lines to a subject.
constexpr uint16_t NoteRows[] = {272, 288, 304, 320, 344, 360, 384, 400};
constexpr uint16_t Notes[] = {MsgInfoWindowKeys, MsgInfoPauseMute, MsgInfoController, MsgInfoWindowClose,
                              MsgInfoFilesWhere, MsgInfoFilesDefault, MsgInfoNamesLetters, MsgInfoNamesAccents};
static_assert(std::size(Notes) == std::size(NoteRows));
}

void ShowInformation() {
    DrawMessage(0, 216, MsgInfoTitle, 0xB9, 3, true);
    for (uint16_t i = 0; i < std::size(NoteRows); ++i) DrawMessage(0, NoteRows[i], Notes[i], 0x07, 0, true);
    DrawMessage(0, 460, MsgInfoHint, 0x0E, 1, true);
    FadePalette(1);
    while (ReadKey(false) == 0) {
    }
    ScreenTransition(0);
    SetPointerVisible(true);
}
