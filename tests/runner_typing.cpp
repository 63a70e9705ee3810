// Typed text as the program reads it: the runner's key words through the program's own
// key reader with translation on (the line editor's way) give back the text written.
#include <gtest/gtest.h>

#include "devices/keyboard.h"
#include "platform/headless/headless.h"
#include "platform/pc/bios_keyboard.h"
#include "platform/pc/codepage.h"
#include "runner/keys.h"

namespace {

// Pushes the words a buffer-full at a time and reads every key code that is not 0.
std::string ReadTranslated(const std::vector<uint16_t>& words) {
    std::string text;
    for (size_t first = 0; first < words.size(); first += 16) {
        for (size_t i = first; i < words.size() && i < first + 16; ++i) HeadlessPushKey(words[i]);
        while (KeyWaiting()) {
            uint16_t code = ReadKey(true);
            if (code != 0) text += char(code);
        }
    }
    return text;
}

} // namespace

TEST(RunnerTyping, TypedTextReachesTheLineEditorAsWritten) {
    for (const char* text : {"Petr Novák", "žluťoučký kůň úpěl ďábelské ódy",
                             "ŽLUŤOUČKÝ KŮŇ ÚPĚL ĎÁBELSKÉ ÓDY", "Ĺ ĺ Ŕ ŕ Ä ä Ô ô Ľ ľ Ň ň",
                             "HRA2024.BLD", "a=b, c+d, ==e, +=", "1.0 ü Ö « »"}) {
        SCOPED_TRACE(text);
        std::vector<uint16_t> words;
        std::string error, expected;
        ASSERT_TRUE(TextToKeyWords(text, words, error)) << error;
        ASSERT_TRUE(Utf8ToCodePage(text, expected));
        DeadKeyState = 0;
        EXPECT_EQ(CodePageToUtf8(ReadTranslated(words)), CodePageToUtf8(expected));
        EXPECT_EQ(DeadKeyState, 0);
    }
}
