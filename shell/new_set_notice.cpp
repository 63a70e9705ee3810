// The new level set's notice: the host names the set (a plain file name of the game
// directory), the message box tells it over the first menu of the start.
#include "shell/new_set_notice.h"

#include "base/texts.h"
#include "platform/backend.h"
#include "widgets/message_box.h"

void TellNewLevelSet() {
    // The name is ASCII letters, digits and ".BLD", the same bytes in the font's code page.
    const std::string set = BackendNewLevelSet();
    if (set.empty()) return;
    MessageBoxText(GetMessage(MsgNewSetBefore) + set + GetMessage(MsgNewSetAfter), Notice);
    BackendNewLevelSetTold();
}
