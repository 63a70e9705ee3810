// The order of host key events to key words: a press, the text its layout made, the end of
// the batch. Text decides for the keypad, a key taken as a word drops its text, and the
// further characters of a composed sequence come without a scan code.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/bios_keyboard.h"
#include "platform/host_key_events.h"

namespace {

enum : int { A = 4, Five = 34, Return = 40, Escape = 41, Equals = 46, Kp1 = 89, Kp8 = 96 };

struct Step {
    int usage;              // -1: no press, only text
    bool shift, ctrl, numLock;
    const char* text;       // the text the layout made of it, or nullptr
};

std::vector<uint16_t> WordsOf(const std::vector<Step>& steps) {
    while (KeyWaiting()) KeyRead();
    for (const Step& s : steps) {
        HostKeyState state;
        state.shift = s.shift;
        state.ctrl = s.ctrl;
        state.numLock = s.numLock;
        if (s.usage >= 0) HostKeyPressed(s.usage, state, s.usage == A ? 'a' : 0);
        if (s.text) HostKeyText(s.text);
        HostKeysSettle();
    }
    std::vector<uint16_t> words;
    while (KeyWaiting()) words.push_back(KeyRead());
    return words;
}

} // namespace

TEST(HostKeyEvents, PressesAndTextMakeTheWords) {
    struct Case {
        const char* what;
        std::vector<Step> steps;
        std::vector<uint16_t> words;
    } cases[] = {
        {"a letter takes its key's scan code", {{A, false, false, false, "a"}}, {0x1E61}},
        {"a Czech letter of the layout arrives in the code page", {{Five, false, false, false, "ř"}}, {0x06A9}},
        {"a key without text is a word", {{Return, false, false, false, nullptr}}, {0x1C0D}},
        {"a word's text is dropped", {{Escape, false, false, false, "\x1b"}}, {0x011B}},
        {"Ctrl+letter is the control character, its text dropped", {{A, false, true, false, "a"}}, {0x1E01}},
        {"a keypad digit with text types it", {{Kp8, false, false, true, "8"}}, {0x4838}},
        {"a keypad digit without text moves", {{Kp8, false, false, true, nullptr}}, {0x4800}},
        {"the move follows at the next press", {{Kp1, false, false, false, nullptr}, {A, false, false, false, "a"}}, {0x4F00, 0x1E61}},
        {"a dead key makes no text, the next key the composed letter",
         {{Equals, false, false, false, nullptr}, {A, false, false, false, "á"}}, {0x1EA0}},
        {"a composed sequence: the later characters without a scan code", {{Equals, false, false, false, "ťa"}}, {0x0D9F, 0x0061}},
        {"a character the code page lacks is left out", {{A, false, false, false, "€a"}}, {0x1E61}},
    };
    for (const Case& c : cases) {
        std::vector<uint16_t> words = WordsOf(c.steps);
        EXPECT_EQ(words, c.words) << c.what;
    }
}
