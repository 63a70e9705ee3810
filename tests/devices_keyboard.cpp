// The key reader: key codes of extended and keypad keys, the dead keys and the number row
// of the Czech layout, and the small input routines built on it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "devices/keyboard.h"
#include "display/mouse.h"
#include "platform/headless/headless.h"
#include "platform/pc/bios_keyboard.h"
#include "shell/program.h"

namespace {

// BIOS key words: scan code x 256 + character.
constexpr uint16_t Equals = 0x0D3D, Plus = 0x0D2B, LetterE = 0x1265, LetterC = 0x2E63, CapitalS = 0x1F53;
constexpr uint16_t LetterX = 0x2D78, LetterU = 0x1675, Space = 0x3920, GreyUp = 0x48E0, PadLeft = 0x4B00;
constexpr uint16_t TopTwo = 0x0332, TopOne = 0x0231, TopZero = 0x0B30, PadTwo = 0x5032;
constexpr uint16_t PadPlus = 0x4E2B, PadStar = 0x372A, PadMinus = 0x4A2D, Enter = 0x1C0D, CtrlF11 = 0x8900;

class KeyReader : public ::testing::Test {
protected:
    void SetUp() override {
        HeadlessSetTimeHook(nullptr);
        while (KeyWaiting()) KeyRead();
        DeadKeyState = 0;
    }
    // The codes ReadKey gives for the words, one call per word.
    std::vector<uint16_t> Read(const std::vector<uint16_t>& words, bool translate) {
        std::vector<uint16_t> codes;
        for (uint16_t w : words) {
            HeadlessPushKey(w);
            codes.push_back(ReadKey(translate));
        }
        return codes;
    }
};

} // namespace

TEST_F(KeyReader, ComposesAccentsAndTheNumberRowWhenTranslating) {
    struct Case { std::vector<uint16_t> words; std::vector<uint16_t> codes; uint8_t pendingAfter; } cases[] = {
        {{Equals, LetterE}, {0, 0x82}, 0},                 // acute e
        {{Plus, LetterC}, {0, 0x87}, 0},                   // caron c
        {{Plus, CapitalS}, {0, 0x9B}, 0},                  // caron S
        {{Equals, LetterU}, {0, 0xA3}, 0},                 // acute u
        {{Plus, LetterU}, {0, 0x96}, 0},                   // ring u comes from the caron table
        {{Equals, Equals}, {0, '='}, 0},                   // a second dead key types itself
        {{Plus, Equals}, {0, '='}, 0},
        {{Equals, LetterX}, {0, 'x'}, 0},                  // not in the table: unchanged
        {{Equals, Space}, {0, ' '}, 0},                    // anything else clears the dead key
        {{Equals, GreyUp, LetterE}, {0, KeyUp, 0x82}, 0},  // an arrow keeps it pending
        {{Plus, PadLeft}, {0, KeyLeft}, 2},
        {{TopOne, TopTwo, TopZero}, {'+', 0x88, 0x82}, 0},
        {{Equals, TopTwo, LetterE}, {0, 0x88, 'e'}, 0},    // the number row also clears it
        {{PadTwo}, {'2'}, 0},                              // the keypad digit stays a digit
        {{PadPlus, PadStar, PadMinus}, {0x012B, 0x012A, 0x012D}, 0},
        {{Equals, PadPlus}, {0, 0x012B}, 1},
        {{Enter, CtrlF11}, {13, 0x8900}, 0},
    };
    for (const Case& c : cases) {
        DeadKeyState = 0;
        EXPECT_EQ(Read(c.words, true), c.codes) << "case of " << c.words.size() << " keys, first " << c.words[0];
        EXPECT_EQ(DeadKeyState, c.pendingAfter) << "first " << c.words[0];
    }
}

TEST_F(KeyReader, WithoutTranslationKeysAreTheirCharacters) {
    EXPECT_EQ(Read({Equals, LetterE, Plus, TopTwo, PadPlus, GreyUp, 0x011B}, false),
              (std::vector<uint16_t>{'=', 'e', '+', '2', 0x012B, KeyUp, 27}));
    // A non-translating call drops a pending dead key.
    Read({Equals}, true);
    EXPECT_EQ(DeadKeyState, 1);
    Read({LetterX}, false);
    EXPECT_EQ(DeadKeyState, 0);
    EXPECT_EQ(Read({LetterE}, true), std::vector<uint16_t>{'e'});
}

TEST_F(KeyReader, NoKeyGivesZeroAndFlushEmptiesTheBuffer) {
    EXPECT_EQ(ReadKey(false), 0);
    EXPECT_EQ(ReadKey(true), 0);
    for (uint16_t w : {LetterE, LetterC, GreyUp, Equals}) HeadlessPushKey(w);
    FlushKeyboard();
    EXPECT_FALSE(KeyWaiting());
}

TEST_F(KeyReader, KeyOrClickWaitsOnlyWhenItReportsSomething) {
    HeadlessSetMousePresent(true);
    InitMouse();
    MousePresent = true;
    struct Case { bool key; uint16_t buttons; bool result; uint64_t waitedMs; } cases[] = {
        {false, 0, false, 0}, {true, 0, true, 200}, {false, 1, true, 200}, {false, 1, true, 200}, {false, 2, true, 200},
    };
    for (const Case& c : cases) {
        HeadlessMouseButtons(c.buttons);
        if (c.key) HeadlessPushKey(Space);
        uint64_t start = HeadlessNowUs();
        EXPECT_EQ(KeyOrClick(), c.result);
        uint64_t waited = (HeadlessNowUs() - start) / 1000;
        EXPECT_GE(waited, c.waitedMs);
        EXPECT_LT(waited, c.waitedMs + 20);
        EXPECT_FALSE(KeyWaiting()) << "the key is consumed";
    }
    HeadlessMouseButtons(0);
    MousePresent = false;
}

TEST_F(KeyReader, WaitKeyEndsAtAKeyOrAtItsTime) {
    uint64_t start = HeadlessNowUs();
    WaitKey(300);
    uint64_t waited = (HeadlessNowUs() - start) / 1000;
    EXPECT_GE(waited, 300u);
    EXPECT_LT(waited, 320u);
    HeadlessPushKey(LetterE);
    start = HeadlessNowUs();
    WaitKey(5000);
    EXPECT_LT((HeadlessNowUs() - start) / 1000, 20u);
    EXPECT_FALSE(KeyWaiting());
}
