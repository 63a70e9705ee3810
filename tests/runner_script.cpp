// The runner's script language: key names to BIOS words, typed text with the program's
// composition, the timeline built from the lines, and bad lines named by number.
#include <gtest/gtest.h>

#include "runner/keys.h"
#include "runner/script.h"

namespace {

// Keeps the order of the events and drops the other kinds, so comparing its size with the event
// count shows whether a script produced nothing but key presses.
std::vector<uint16_t> KeyWordsOf(const Script& s) {
    std::vector<uint16_t> words;
    for (const auto& e : s.events)
        if (e.kind == EventKind::Key) words.push_back(e.keyWord);
    return words;
}

} // namespace

// A BIOS word carries the scan code in the high byte and the character code in the low byte, which
// is 0 for keys and combinations without a character. So "s" is 1F73h, Ctrl+s keeps scan code 1Fh
// with character 13h, and Alt+s is 1F00h.
TEST(RunnerKeys, NamesGiveBiosWords) {
    // Letter case matters for a single character ("s" and "S" differ) but not for longer names
    // ("enter", "kp+"). In "Alt++" the last plus is the key itself, so splitting at each plus
    // would lose it.
    struct Case { const char* name; uint16_t word; } cases[] = {
        {"s", 0x1F73}, {"S", 0x1F53}, {"=", 0x0D3D}, {"+", 0x0D2B}, {"5", 0x0635},
        {"%", 0x0625}, {"#", 0x0423}, {" ", 0x3920}, {"k", 0x256B}, {"/", 0x352F},
        {"Enter", 0x1C0D}, {"Escape", 0x011B}, {"Backspace", 0x0E08}, {"Tab", 0x0F09},
        {"Space", 0x3920}, {"Up", 0x4800}, {"Down", 0x5000}, {"Left", 0x4B00},
        {"Right", 0x4D00}, {"Home", 0x4700}, {"End", 0x4F00}, {"PgUp", 0x4900},
        {"PgDn", 0x5100}, {"Insert", 0x5200}, {"Delete", 0x5300}, {"F1", 0x3B00},
        {"F10", 0x4400}, {"F11", 0x8500}, {"F12", 0x8600}, {"KP0", 0x5230}, {"KP7", 0x4737},
        {"KP*", 0x372A}, {"KP-", 0x4A2D}, {"KP+", 0x4E2B}, {"KPEnter", 0xE00D},
        {"enter", 0x1C0D}, {"kp+", 0x4E2B},
        {"Ctrl+F11", 0x8900}, {"Ctrl+F12", 0x8A00}, {"Alt+Backspace", 0x0E00},
        {"Shift+Tab", 0x0F00}, {"Shift+F1", 0x5400}, {"Alt+F1", 0x6800},
        {"Ctrl+Delete", 0x9300}, {"Ctrl+PgUp", 0x8400}, {"Ctrl+PgDn", 0x7600},
        {"Ctrl+s", 0x1F13}, {"Ctrl+S", 0x1F13}, {"Alt+s", 0x1F00}, {"Shift+s", 0x1F53},
        {"Shift+5", 0x0625}, {"Alt+1", 0x7800}, {"Alt+=", 0x8300}, {"Ctrl+[", 0x1A1B},
        {"Ctrl+Enter", 0x1C0A}, {"Ctrl+KP+", 0x9000}, {"Shift+KP8", 0x4800},
        {"Alt++", 0x8300},
    };
    for (const auto& c : cases) {
        uint16_t word = 0;
        EXPECT_TRUE(KeyNameToWord(c.name, word)) << c.name;
        EXPECT_EQ(word, c.word) << c.name;
    }
    // When several prefixes are held, Alt wins over Ctrl and Ctrl over Shift.
    uint16_t word = 0;
    // Ctrl masks the letter to its low five bits: 61h becomes 01h, while Shift alone would have
    // given 41h.
    EXPECT_TRUE(KeyNameToWord("Ctrl+Shift+a", word));
    EXPECT_EQ(word, 0x1E01);
    EXPECT_TRUE(KeyNameToWord("Alt+Ctrl+a", word));
    EXPECT_EQ(word, 0x1E00);
}

// A name is refused when a prefix has no key after it, when the separating plus is missing
// ("ShiftTab"), or when the combination has no word, as with Ctrl and a top-row digit.
TEST(RunnerKeys, NamesWithoutAWordAreRefused) {
    for (const char* name : {"", "Foo", "F13", "KP10", "Ctrl+1", "Ctrl+=", "Ctrl++", "Alt+KP5",
                             "Shift+", "Ctrl+", "\t", "é", "Ctrl+Foo", "ShiftTab"}) {
        uint16_t word = 0;
        EXPECT_FALSE(KeyNameToWord(name, word)) << name;
    }
}

// One character may need several presses. The "=" key (0D3Dh) puts an acute on the next letter;
// the "+" key (0D2Bh) gives the caron and also the ring of Ů, the circumflex of ô and the dots of
// ä. Because either key alone only starts a composition, the plain sign takes two presses.
TEST(RunnerKeys, TypedTextComposesAsTheProgramReadsIt) {
    // Typed digits differ from named keys: the text "2" gives the keypad word 5032h, while the key
    // name "5" gives the top-row word 0635h.
    struct Case { const char* text; std::vector<uint16_t> words; } cases[] = {
        {"aZ", {0x1E61, 0x2C5A}},
        {"a b!", {0x1E61, 0x3920, 0x3062, 0x0221}},
        // The dead keys themselves: pressed twice.
        {"=+", {0x0D3D, 0x0D3D, 0x0D2B, 0x0D2B}},
        // Digits come from the keypad, so the line editor does not turn them into letters.
        {"20", {0x5032, 0x5230}},
        // ž = caron + z, l, u, ť = caron + t, o, u, č = caron + c, k, ý = acute + y.
        {"žluťoučký", {0x0D2B, 0x2C7A, 0x266C, 0x1675, 0x0D2B, 0x1474, 0x186F, 0x1675,
                       0x0D2B, 0x2E63, 0x256B, 0x0D3D, 0x1579}},
        {"ÁÉŮ", {0x0D3D, 0x1E41, 0x0D3D, 0x1245, 0x0D2B, 0x1655}},
        {"ĺŕôä", {0x0D3D, 0x266C, 0x0D3D, 0x1372, 0x0D2B, 0x186F, 0x0D2B, 0x1E61}},
        // No composition: the code-page code with scan code 0.
        {"ü«░", {0x0081, 0x00AE, 0x00B0}},
    };
    for (const auto& c : cases) {
        std::vector<uint16_t> words;
        std::string error;
        EXPECT_TRUE(TextToKeyWords(c.text, words, error)) << c.text << ": " << error;
        EXPECT_EQ(words, c.words) << c.text;
    }
}

// One bad character refuses the whole text, even after good ones, as in "a\tb". What the word list
// holds after a refusal is not checked here.
TEST(RunnerKeys, UntypeableTextIsRefused) {
    // ß-like letters the code page lacks, a tab, malformed UTF-8, and α: its code 0E0h
    // would arrive as the mark of a grey key.
    for (const char* text : {"ł", "a\tb", "\xC3", "\xFF", "α", "€"}) {
        std::vector<uint16_t> words;
        std::string error;
        EXPECT_FALSE(TextToKeyWords(text, words, error)) << text;
        EXPECT_FALSE(error.empty());
    }
}

// Each event carries the script time reached so far. Waits add to it (100, then 150), and a click
// adds 50 ms between its press at 150 and its release at 200; the last wait gives 207. Moves,
// single button changes, shots and this short run of keys take no time.
TEST(RunnerScript, LinesBecomeATimeline) {
    Script s;
    std::string error;
    ASSERT_TRUE(ParseScript("# a comment\n"
                            "\n"
                            "   wait 100   # trailing comment\n"
                            "key Down 2\n"
                            "wait 50\r\n"
                            "click 10 20 right\n"
                            "mouse 639 479\n"
                            "down left\n"
                            "type  #x\n"
                            "key #\n"
                            "wait 7\n"
                            "up left\n"
                            "shot menu-1.a_b\n"
                            "quit\n",
                            s, error))
        << error;
    // Only the fields that belong to an event's kind are compared; zeros elsewhere are fillers.
    struct Want { uint64_t t; EventKind kind; uint16_t key, x, y, buttons; int line; };
    const Want want[] = {
        {100, EventKind::Key, 0x5000, 0, 0, 0, 4},
        {100, EventKind::Key, 0x5000, 0, 0, 0, 4},
        {150, EventKind::Move, 0, 10, 20, 0, 6},
        {150, EventKind::Buttons, 0, 0, 0, 2, 6},
        {200, EventKind::Buttons, 0, 0, 0, 0, 6},
        {200, EventKind::Move, 0, 639, 479, 0, 7},
        {200, EventKind::Buttons, 0, 0, 0, 1, 8},
        {200, EventKind::Key, 0x3920, 0, 0, 0, 9},   // "type" keeps the text after one blank
        {200, EventKind::Key, 0x0423, 0, 0, 0, 9},
        {200, EventKind::Key, 0x2D78, 0, 0, 0, 9},
        {200, EventKind::Key, 0x0423, 0, 0, 0, 10},
        {207, EventKind::Buttons, 0, 0, 0, 0, 12},
        {207, EventKind::Shot, 0, 0, 0, 0, 13},
        {207, EventKind::Quit, 0, 0, 0, 0, 14},
    };
    // Must stop the test on a mismatch, since the loop indexes the wanted table by the event
    // count.
    ASSERT_EQ(s.events.size(), std::size(want));
    for (size_t i = 0; i < s.events.size(); ++i) {
        const auto& e = s.events[i];
        const auto& w = want[i];
        SCOPED_TRACE(i);
        EXPECT_EQ(e.timeMs, w.t);
        EXPECT_EQ(e.kind, w.kind);
        EXPECT_EQ(e.line, w.line);
        if (w.kind == EventKind::Key) {
            EXPECT_EQ(e.keyWord, w.key);
        }
        if (w.kind == EventKind::Move) {
            EXPECT_EQ(e.x, w.x);
            EXPECT_EQ(e.y, w.y);
        }
        if (w.kind == EventKind::Buttons) {
            EXPECT_EQ(e.buttons, w.buttons);
        }
    }
    EXPECT_EQ(s.events[12].name, "menu-1.a_b");
    EXPECT_EQ(s.endMs, 207u);
}

// The mask is the whole button state, not the change: left is 1, right 2, middle 4. Right then
// middle gives 2 and 6, the click (left by default) adds and removes 1 for 7 and 6, and releasing
// right leaves 4.
TEST(RunnerScript, ButtonsHeldTogetherKeepEachOther) {
    Script s;
    std::string error;
    ASSERT_TRUE(ParseScript("down right\ndown middle\nclick 1 1\nup right\n", s, error)) << error;
    std::vector<uint16_t> masks;
    for (const auto& e : s.events)
        if (e.kind == EventKind::Buttons) masks.push_back(e.buttons);
    EXPECT_EQ(masks, (std::vector<uint16_t>{2, 6, 7, 6, 4}));
}

// Sixteen presses may share one instant. The count runs on across lines, so Enter on its own line
// is still the 20th press of the burst that "type" began.
TEST(RunnerScript, LongKeyBurstsAreSpacedSoTheBufferKeepsThem) {
    Script s;
    std::string error;
    ASSERT_TRUE(ParseScript("wait 10\ntype abcdefghijklmnopqrs\nkey Enter\nwait 5\nkey x 2\n",
                            s, error))
        << error;
    ASSERT_EQ(s.events.size(), 22u);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(s.events[i].timeMs, 10u) << i;
    // The 17th to 19th letters and Enter follow 20 ms apart; the script time moves with them.
    for (int i = 16; i < 20; ++i) EXPECT_EQ(s.events[i].timeMs, 10u + 20 * (i - 15)) << i;
    EXPECT_EQ(s.events[19].keyWord, 0x1C0D);
    // After a wait, a fresh burst starts at once.
    EXPECT_EQ(s.events[20].timeMs, 95u);
    EXPECT_EQ(s.events[21].timeMs, 95u);
    // Enter falls at 10 + 4 * 20 = 90, and the wait of 5 counts from there, not from the 10 at
    // which the typing began.
    EXPECT_EQ(s.endMs, 95u);
    EXPECT_EQ(KeyWordsOf(s).size(), 22u);
}

// Command words are case-sensitive, unlike longer key names. Numbers must be whole and in range (x
// up to 639, y up to 479, a repeat count of at least 1), surplus arguments are errors, and only
// comments or blank lines may follow "quit".
TEST(RunnerScript, BadLinesAreNamedByNumber) {
    struct Case {
        const char* script;
        const char* where;
    } cases[] = {
        {"wait 10\nwiat 10\n", "line 2: "},
        {"wait\n", "line 1: "},
        {"wait -5\n", "line 1: "},
        {"wait 10 20\n", "line 1: "},
        {"wait 10ms\n", "line 1: "},
        {"\n\nkey Foo\n", "line 3: "},
        {"key a 0\n", "line 1: "},
        {"key a many\n", "line 1: "},
        {"key\n", "line 1: "},
        {"type\n", "line 1: "},
        {"type ł\n", "line 1: "},
        {"mouse 640 0\n", "line 1: "},
        {"mouse 0 480\n", "line 1: "},
        {"mouse 5\n", "line 1: "},
        {"click 5 5 both\n", "line 1: "},
        {"down\n", "line 1: "},
        {"up side\n", "line 1: "},
        {"shot ../escape\n", "line 1: "},
        {"shot a/b\n", "line 1: "},
        {"shot ..\n", "line 1: "},
        {"shot\n", "line 1: "},
        {"quit now\n", "line 1: "},
        {"idle 100\n", "line 1: "},
        {"quit\n# fine\nwait 1\n", "line 3: "},
        {"KEY a\n", "line 1: "},
    };
    for (const auto& c : cases) {
        Script s;
        std::string error;
        EXPECT_FALSE(ParseScript(c.script, s, error)) << c.script;
        // Searching backwards from position 0 can match only at the start, so this checks that the
        // message begins with the line number.
        EXPECT_EQ(error.rfind(c.where, 0), 0u) << c.script << " -> " << error;
        EXPECT_TRUE(s.events.empty());
    }
    // The message quotes the line as written.
    Script s;
    std::string error;
    // The blanks on both sides are part of the text searched for, so a trimmed quotation would
    // fail.
    EXPECT_FALSE(ParseScript("wait 1\n  key Ctrl+1  \n", s, error));
    EXPECT_NE(error.find("  key Ctrl+1  "), std::string::npos) << error;
}

// The idle line is an event of its own and adds no time. It follows a full burst of 16, so "b"
// stays at 10 instead of moving to 30.
TEST(RunnerScript, AnIdleLineHoldsWhatFollowsAndStartsANewBurst) {
    Script s;
    std::string error;
    ASSERT_TRUE(ParseScript("wait 10\nkey a 16\nidle\nkey b\nwait 5\nshot s\n", s, error)) << error;
    ASSERT_EQ(s.events.size(), 19u);
    EXPECT_EQ(s.events[16].kind, EventKind::Idle);
    EXPECT_EQ(s.events[16].timeMs, 10u);
    EXPECT_EQ(s.events[16].line, 3);
    // The 17th press at one instant would wait 20 ms; after the idle it is a new moment.
    EXPECT_EQ(s.events[17].timeMs, 10u);
    EXPECT_EQ(s.events[18].timeMs, 15u);
    EXPECT_EQ(s.endMs, 15u);
}

// A script without commands is valid, not an error.
TEST(RunnerScript, EmptyScriptEndsAtOnce) {
    Script s;
    std::string error;
    ASSERT_TRUE(ParseScript("# nothing\n\n   \n", s, error));
    EXPECT_TRUE(s.events.empty());
    EXPECT_EQ(s.endMs, 0u);
}
