// The text line editor driven by key words and mouse clicks: the editing keys, the
// length limit, the three ways out, number mode and the national letters.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "devices/keyboard.h"
#include "records/line_editor.h"
#include "runner/keys.h"
#include "tests/game_support.h"
#include "tests/widgets_support.h"

namespace {

// Runs EditLine against a headless screen and compares the text it returns and the reason it gives
// for ending. Key cases queue their whole input before the call and end with Enter or Escape,
// because the call returns only when the edit is over. Mouse cases install an InputTimeline
// instead, which delivers clicks and keys while EditLine is running. Number mode is also checked
// on the screen, by the pixels of the field.
constexpr uint16_t FieldX = 100, FieldY = 200;

// An unknown name is reported as a failure of the test but does not stop it, so the case goes on
// with whatever word holds.
uint16_t Word(const std::string& name) {
    uint16_t word = 0;
    EXPECT_TRUE(KeyNameToWord(name, word)) << name;
    return word;
}

// One edit and its expected outcome, used for text and for number mode.
struct EditCase {
    const char* what;
    std::string text;
    uint8_t maxLength;
    std::vector<std::string> keys;   // key names of the runner; the last one ends the edit
    std::string result;
    // 1 after Enter, 0 after Escape; a click outside the field, tested further down, gives 2.
    uint8_t reason;
};

// With numeric false the limits stay 0 and 0 and do not touch the text. The outcome is returned
// through reason as well as the result.
std::string Edit(const EditCase& k, uint8_t& reason, bool numeric = false, int32_t lo = 0, int32_t hi = 0,
                 bool composition = false) {
    StartScreen();
    // Keeps the pointer away from the field at 100, 200, whose pixels the number test reads.
    HeadlessMouseMove(600, 20);
    for (const std::string& key : k.keys) HeadlessPushKey(Word(key));
    return EditLine(FieldX, FieldY, k.text, k.maxLength, lo, hi, numeric, composition, reason);
}

} // namespace

TEST(LineEditor, EditingKeys) {
    // The cursor starts at 0, so X and Y typed into "abc" give "XYabc". A text longer than
    // maxLength is not cut, but typing is refused until it is shorter than the limit: "abcdef"
    // with limit 3 is still too long at "abcd" after two Backspaces, so the X is dropped.
    const EditCase cases[] = {
        {"typing inserts at the cursor, which starts at 0", "abc", 10, {"X", "Y", "Enter"}, "XYabc", 1},
        {"Alt+Backspace undoes all, cursor at the end", "abc", 10, {"Ctrl+Delete", "x", "y", "Alt+Backspace", "Z", "Enter"}, "abcZ", 1},
        {"Home", "abc", 10, {"End", "Home", "X", "Enter"}, "Xabc", 1},
        {"Up is Home", "abc", 10, {"End", "Up", "X", "Enter"}, "Xabc", 1},
        {"Left", "abc", 10, {"End", "Left", "X", "Enter"}, "abXc", 1},
        {"Left at 0 stays", "abc", 10, {"Left", "X", "Enter"}, "Xabc", 1},
        {"Backspace at 0 deletes nothing", "abc", 10, {"Backspace", "Enter"}, "abc", 1},
        {"Backspace deletes before the cursor", "abc", 10, {"End", "Left", "Backspace", "X", "Enter"}, "aXc", 1},
        {"Right", "abc", 10, {"Right", "X", "Enter"}, "aXbc", 1},
        {"Right at the end stays", "abc", 10, {"End", "Right", "X", "Enter"}, "abcX", 1},
        {"End", "abc", 10, {"End", "X", "Enter"}, "abcX", 1},
        {"Down is End", "abc", 10, {"Down", "X", "Enter"}, "abcX", 1},
        {"Delete after the cursor", "abc", 10, {"Right", "Delete", "Enter"}, "ac", 1},
        {"Delete at the end deletes nothing", "abc", 10, {"End", "Delete", "Enter"}, "abc", 1},
        {"Ctrl+Delete empties", "abc", 10, {"End", "Ctrl+Delete", "Q", "Enter"}, "Q", 1},
        {"typing at maxLength does nothing", "abc", 3, {"X", "End", "Y", "Enter"}, "abc", 1},
        {"the last place fills, then no more", "abc", 4, {"X", "Y", "Enter"}, "Xabc", 1},
        {"a longer initial text stays whole", "abcdef", 3, {"X", "End", "Enter"}, "abcdef", 1},
        {"... and can only shrink", "abcdef", 3, {"End", "Backspace", "Backspace", "X", "Enter"}, "abcd", 1},
        {"other keys are ignored", "ab", 10, {"F1", "Tab", "Ctrl+A", "PgUp", "KP+", "KP*", "KP-", "Enter"}, "ab", 1},
        {"Escape gives back the initial text", "abc", 10, {"Ctrl+Delete", "z", "z", "Escape"}, "abc", 0},
    };
    for (const EditCase& k : cases) {
        // 99 is no valid reason, so a call that leaves it unset fails the check.
        uint8_t reason = 99;
        EXPECT_EQ(Edit(k, reason), k.result) << k.what;
        EXPECT_EQ(reason, k.reason) << k.what;
    }
}

TEST(LineEditor, CharacterCodesAndComposition) {
    // A key word has the scan code in its high byte and the character in its low byte. Top-row 2
    // (0x0332) and keypad 2 (0x5032) share the character 0x32, so only the scan code tells which
    // one composition turns into a letter.
    struct Case { const char* what; std::vector<uint16_t> words; bool composition; std::string result; } cases[] = {
        {"dead key = then e gives e acute", {0x0D3D, 0x1265}, true, "\x82"},
        {"shifted dead key then c gives c caron", {0x0D2B, 0x2E63}, true, "\x87"},
        {"top-row 2 gives e caron", {0x0332}, true, "\x88"},
        {"keypad 2 stays a digit", {0x5032}, true, "2"},
        {"without composition = and e stay", {0x0D3D, 0x1265}, false, "=e"},
        {"without composition the top row gives digits", {0x0332}, false, "2"},
        {"Ctrl+Backspace (0x7F) is a character", {0x0E7F}, false, "\x7F"},
        {"a code-page letter from the host", {0x00A0}, false, "\xA0"},
    };
    for (const Case& k : cases) {
        StartScreen();
        HeadlessMouseMove(600, 20);
        // This state is global: a dead key left pending by one case would combine with the first
        // letter of the next.
        DeadKeyState = 0;
        for (uint16_t w : k.words) HeadlessPushKey(w);
        HeadlessPushKey(0x1C0D);
        uint8_t reason = 99;
        EXPECT_EQ(EditLine(FieldX, FieldY, "", 31, 0, 0, false, k.composition, reason), k.result) << k.what;
        EXPECT_EQ(reason, 1) << k.what;
    }
}

TEST(LineEditor, NumberModeClampsAndShowsTheValueRightAligned) {
    // The range is 1 to 30, applied when Enter ends the edit: 45 becomes 30, and an empty field
    // counts as 0 and becomes 1. "008" fills all three places and comes back as "8".
    const EditCase cases[] = {
        {"above the range", "", 3, {"4", "5", "Enter"}, "30", 1},
        {"empty reads as 0, below the range", "12", 3, {"Ctrl+Delete", "Enter"}, "1", 1},
        {"letters are refused", "", 3, {"a", "7", "x", "Enter"}, "7", 1},
        {"in range", "", 3, {"KP2", "KP9", "Enter"}, "29", 1},
        {"Escape gives back the initial number", "5", 3, {"9", "Escape"}, "5", 0},
        {"leading zeros give the value", "", 3, {"0", "0", "8", "Enter"}, "8", 1},
    };
    for (const EditCase& k : cases) {
        uint8_t reason = 99;
        std::string result = Edit(k, reason, true, 1, 30);
        EXPECT_EQ(result, k.result) << k.what;
        EXPECT_EQ(reason, k.reason) << k.what;
        // The field shows the value in the last places of its three, in colour 1 on grey.
        Shot shot = TakeScreen().pixels;
        // Relies on a result of at most three characters, as a longer one would make the unsigned
        // difference wrap. For "7" the field must show two blanks and then the digit.
        std::string shown(3 - result.size(), ' ');
        shown += result;
        for (int i = 0; i < 3; ++i)
            EXPECT_TRUE(GlyphAt(shot, FieldX + 8 * i, FieldY + 1, uint8_t(shown[i]), 1)) << k.what << " place " << i;
        // The grey reaches past the three 8-pixel places, which span X 100 to 123: it is checked
        // at 98 and at 126.
        EXPECT_EQ(ShotPixel(shot, FieldX - 2, FieldY), 7);
        EXPECT_EQ(ShotPixel(shot, FieldX + 26, FieldY + 14), 7);
    }
}

TEST(LineEditor, MouseMovesTheCursorOrLeaves) {
    struct Case {
        const char* what;
        int clickX, clickY;
        bool typeAfter;             // type "X" and Enter after the click
        std::string result;
        uint8_t reason;
    } cases[] = {
        {"a click between b and c", FieldX + 8 * 2 + 1, FieldY + 7, true, "abXcd", 1},
        {"a click just left of the nearest boundary", FieldX + 8 * 1 + 3, FieldY + 7, true, "aXbcd", 1},
        {"a click past the text goes to its end", FieldX + 8 * 8, FieldY + 7, true, "abcdX", 1},
        {"a click at the left edge of the field", FieldX - 4, FieldY, true, "Xabcd", 1},
        {"a click just above the field leaves", FieldX + 8, FieldY - 1, false, "abcd", 2},
        {"a click right of the field leaves", FieldX + 8 * 10 + 4, FieldY + 7, false, "abcd", 2},
        {"a click far away leaves", 600, 400, false, "abcd", 2},
    };
    for (const Case& k : cases) {
        StartScreen();
        InputTimeline timeline;
        // Captures k by reference, which holds because the timeline is gone before the loop moves
        // on to the next case.
        timeline.At(5, [&] { HeadlessMouseMove(k.clickX, k.clickY); HeadlessMouseButtons(1); });
        timeline.At(60, [] { HeadlessMouseButtons(0); });
        // The keys come after the button's release at 60. A case that leaves gets none, as the
        // edit is over before they could be read.
        if (k.typeAfter) {
            timeline.At(100, [] { HeadlessPushKey(0x2D58); });
            timeline.At(120, [] { HeadlessPushKey(0x1C0D); });
        }
        timeline.Install();
        uint8_t reason = 99;
        std::string result = EditLine(FieldX, FieldY, "abcd", 10, 0, 0, false, false, reason);
        EXPECT_EQ(result, k.result) << k.what;
        EXPECT_EQ(reason, k.reason) << k.what;
        // A click outside ends the edit at once: the button is still down for the caller.
        if (k.reason == 2) {
            // The release is due at 60, so ending earlier proves that EditLine did not wait for
            // it.
            EXPECT_LT(timeline.ElapsedMs(), 60u) << k.what;
        }
    }
}

// Unlike Escape, a click outside returns the text as edited: the X typed first is kept.
TEST(LineEditor, ClickOutsideKeepsTheEditedText) {
    StartScreen();
    InputTimeline timeline;
    timeline.At(1, [] { HeadlessPushKey(0x2D58); });
    timeline.At(40, [] { HeadlessMouseMove(500, 300); HeadlessMouseButtons(1); });
    timeline.Install();
    uint8_t reason = 99;
    EXPECT_EQ(EditLine(FieldX, FieldY, "ab", 10, 0, 0, false, false, reason), "Xab");
    EXPECT_EQ(reason, 2);
    // The timeline has no release, so the button is let go here and does not stay down for the
    // tests that follow.
    HeadlessMouseButtons(0);
}
