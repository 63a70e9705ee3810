// The information page: the program's name and version large in the middle, under it the
// window's (or the page's) keys, where the player's files are and how names take Czech
// letters, a pointer to the read-me at the bottom, until any key (the mouse is not read).
#include "shell/information.h"

#include <iterator>

#include "base/texts.h"
#include "devices/keyboard.h"
#include "display/font.h"
#include "display/mouse.h"
#include "display/palette.h"
#include "platform/backend.h"

namespace {
// The notes under the title, two to four lines to a subject: the window's keys, the
// controller and the close, where the files are, Czech letters in names; the page tells
// its own keys and files in their places instead.
constexpr uint16_t NoteRows[] = {272, 288, 304, 320, 344, 360, 384, 400};
constexpr uint16_t Notes[] = {MsgInfoWindowKeys,   MsgInfoPauseMute,   MsgInfoController,
                              MsgInfoWindowClose,  MsgInfoFilesWhere,  MsgInfoFilesDefault,
                              MsgInfoNamesLetters, MsgInfoNamesAccents};
static_assert(std::size(Notes) == std::size(NoteRows));
constexpr uint16_t PageRows[] = {272, 288, 344, 360, 384, 400};
constexpr uint16_t PageNotes[] = {MsgInfoPageKeys,         MsgInfoPageClose,    MsgInfoPageFilesWhere,
                                  MsgInfoPageFilesDefault, MsgInfoNamesLetters, MsgInfoNamesAccents};
static_assert(std::size(PageNotes) == std::size(PageRows));
}

void ShowInformation() {
    DrawMessage(0, 216, MsgInfoTitle, 0xB9, 3, true);
    const bool page = BackendHostKind() == HostKind::Page;
    if (page)
        for (uint16_t i = 0; i < std::size(PageRows); ++i)
            DrawMessage(0, PageRows[i], PageNotes[i], 0x07, 0, true);
    else
        for (uint16_t i = 0; i < std::size(NoteRows); ++i)
            DrawMessage(0, NoteRows[i], Notes[i], 0x07, 0, true);
    DrawMessage(0, 460, page ? MsgInfoPageHint : MsgInfoHint, 0x0E, 1, true);
    FadePalette(FadeToTarget);
    while (ReadKey(false) == 0) {
    }
    ScreenTransition(HideScreen);
    SetPointerVisible(true);
}
