// The last thing the program shows: the text screen with the exit banner and a notice.
#include "shell/exit_screen.h"

#include "base/texts.h"

#include "platform/pc/vga.h"

namespace {
constexpr uint8_t TextColumns = 80;
constexpr uint8_t NoticeAttribute = 0x0F;   // white on black
}

void ShowExitScreen(uint8_t code) {
    VgaSetMode(3);

    // The banner stays scrambled in the program: one running key over all 70 bytes,
    // attribute and count bytes included, so this can run any number of times.
    uint8_t key = BannerSeed;
    uint16_t at = 0;
    uint8_t column = 0;
    auto next = [&]() -> uint8_t { return at < ExitBannerSize ? uint8_t(ExitBanner[at++] ^ key++) : 0; };
    for (int run = 0; run < 3; ++run) {
        uint8_t attribute = next();
        uint8_t count = next();
        for (uint8_t i = 0; i < count; ++i) {
            uint8_t character = next();
            if (column < TextColumns) TextScreenPut(0, column++, character, attribute);
        }
    }

    std::string notice = GetExitNotice(code);
    for (size_t i = 0; i < notice.size() && i < TextColumns; ++i)
        TextScreenPut(1, uint8_t(i), uint8_t(notice[i]), NoticeAttribute);

    TextCursor(2, 0);
}
