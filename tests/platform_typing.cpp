// Host key presses and typed text, in the order the host reports them: which text is a
// press's own (taken once, with the key's scan code), and text that comes without a key
// (an input method's commit), which must arrive whatever key came before it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/host/host_typing.h"
#include "platform/pc/bios_keyboard.h"
#include "records/line_editor.h"
#include "tests/widgets_support.h"

namespace {

// USB HID usage IDs of the keys named in the cases.
enum : int {
    // A usage names a place on the keyboard, not a character: Two is the same key whether the
    // layout makes 2 or ě of it. What it types comes from the text event alone.
    A = 4,
    E = 8,
    P = 19,
    Two = 31,
    Six = 35,
    Zero = 39,
    Space = 44,
    Five = 34,
    Return = 40,
    Escape = 41,
    Backspace = 42,
    Equals = 46,
    Home = 74,
    Delete = 76,
    Left = 80,
    Kp1 = 89,
    Kp8 = 96
};

// One host event: 'k' a press (usage, modifiers: s c a n, whether the host may make text of
// it), 't' text, '.' any other event or the end of a batch.
struct HostEvent {
    // There is also 'w', a key the window keeps for itself, which Deliver() passes on as
    // HostKeyTaken().
    char kind;
    int usage = 0;
    const char* mods = "";
    // When false, text that follows in the same batch is not this press's own and has to arrive
    // separately, as after Home.
    bool makesText = false;
    // UTF-8, and not owned: the pointer must outlive the event, as the string literals in the
    // cases do.
    const char* text = "";
};
HostEvent Press(int usage, const char* mods, bool makesText) { return {'k', usage, mods, makesText, ""}; }
HostEvent Text(const char* utf8) { return {'t', 0, "", false, utf8}; }
HostEvent WindowKey() { return {'w'}; }
const HostEvent Settle{'.'};

// Plays the events into the host typing code in order. The resulting key words wait in the BIOS
// queue, to be read by Words() or EditLine().
void Deliver(const std::vector<HostEvent>& events) {
    for (const HostEvent& e : events) {
        if (e.kind == 'k') {
            // The state starts empty for each press, so a modifier lasts only for the press that
            // names it.
            HostKeyState s;
            for (const char* m = e.mods; *m; ++m) {
                s.shift |= *m == 's';
                s.ctrl |= *m == 'c';
                s.alt |= *m == 'a';
                s.numLock |= *m == 'n';
            }
            HostKeyPressed(e.usage, s, 0, e.makesText);
        } else if (e.kind == 'w') {
            HostKeyTaken();
        } else if (e.kind == 't') {
            HostTextTyped(e.text);
        } else {
            HostTypingSettled();
        }
    }
    // Ends the last batch even if the case has no Settle. A keypad press still waiting for its
    // text is decided here: Kp8 alone becomes the move 0x4800.
    HostTypingSettled();
}

// Empties the keyboard queue, asking KeyWaiting() before each read so that KeyRead() is not called
// on an empty queue.
std::vector<uint16_t> Words() {
    std::vector<uint16_t> words;
    while (KeyWaiting()) words.push_back(KeyRead());
    return words;
}

} // namespace

TEST(HostTyping, WhichTextBelongsToWhichPress) {
    // A word holds the scan code in the high byte and the character in the low one: 0x1E61 is scan
    // code 0x1E with 'a'. Text without a key has scan code 0, as in 0x0092. A character that is
    // left out does not use up the scan code, so "€a" still gives 0x1E61.
    struct Case { const char* what; std::vector<HostEvent> events; std::vector<uint16_t> words; } cases[] = {
        {"a letter's text is taken once, with its key's scan code", {Press(A, "", true), Text("a")}, {0x1E61}},
        {"text alone after Home", {Press(Home, "", false), Text("Ž")}, {0x47E0, 0x0092}},
        {"text alone after an arrow", {Press(Left, "", false), Text("Ž")}, {0x4BE0, 0x0092}},
        {"text alone after Backspace", {Press(Backspace, "", false), Text("ž")}, {0x0E08, 0x0091}},
        {"text alone after Ctrl+Delete", {Press(Delete, "c", false), Text("Ž")}, {0x93E0, 0x0092}},
        {"Alt+letter: the press's own text is dropped", {Press(A, "a", true), Text("a")}, {0x1E00}},
        {"text in a later batch than Alt+letter arrives",
         {Press(A, "a", true), Settle, Text("Ž")}, {0x1E00, 0x0092}},
        {"a composed pair: the second character has no key", {Press(A, "", true), Text("áé")}, {0x1EA0, 0x0082}},
        {"a keypad digit that made no text moves", {Press(Kp8, "", true)}, {0x4800}},
        {"a keypad digit whose text came types", {Press(Kp8, "n", true), Text("8")}, {0x4838}},
        {"the move follows when the batch ends", {Press(Kp1, "", true), Settle, Press(A, "", true), Text("a")},
         {0x4F00, 0x1E61}},
        {"a Czech letter of the layout arrives in the code page", {Press(Five, "", true), Text("ř")}, {0x06A9}},
        {"a key without text is a word", {Press(Return, "", false)}, {0x1C0D}},
        {"a word's own text is dropped", {Press(Escape, "", true), Text("\x1b")}, {0x011B}},
        {"Ctrl+letter is the control character, its text dropped", {Press(A, "c", true), Text("a")}, {0x1E01}},
        {"a dead key makes no text, the next key the composed letter",
         {Press(Equals, "", true), Settle, Press(A, "", true), Text("á")}, {0x1EA0}},
        {"a composed sequence: the later characters without a scan code", {Press(Equals, "", true), Text("ťa")},
         {0x0D9F, 0x0061}},
        {"a character the code page lacks is left out", {Press(A, "", true), Text("€a")}, {0x1E61}},
        {"a window's key (Alt+F, F12) drops its own text", {WindowKey(), Text("f")}, {}},
        {"text in a later batch than a window's key arrives", {WindowKey(), Settle, Text("Ž")}, {0x0092}},
    };
    for (const Case& c : cases) {
        // Throws away what an earlier case left behind, so that one failure does not spoil the
        // cases after it.
        Words();
        Deliver(c.events);
        EXPECT_EQ(Words(), c.words) << c.what;
    }
}

TEST(HostTyping, ALetterSentAsTextAloneAfterHomeArrivesInTheNameField) {
    StartScreen();
    HeadlessMouseMove(600, 20);
    // The whole input is queued before the editor starts. Home puts the cursor before "abc", Ž
    // goes in there, Left steps back over it and ň goes in before it. Return then ends the edit.
    Deliver({Press(Home, "", false), Text("Ž"), Settle, Press(Left, "", false), Text("ň"),
             Settle, Press(Return, "", false)});
    uint8_t reason = 0;
    std::string name = EditLine(100, 200, "abc", 20, 0, 0, false, true, reason);
    EXPECT_EQ(reason, ExitAccepted);
    // The literal is split because a hex escape takes in as many hex digits as follow, and a, b
    // and c are hex digits.
    EXPECT_EQ(name, "\xA4\x92" "abc");   // ň then Ž, both before the old text
}

TEST(HostTyping, TheTopRowTypesWhatTheHostLayoutPutsOnIt) {
    // A name field as the high-score dialog has it (composition on). The = dead key
    // composes on any layout.
    struct Case {
        const char* what;
        std::vector<HostEvent> events;
        // The name in code page bytes, one for each character. A dead key and its letter give one
        // byte together: = then a is 0xA0, = then e is 0x82.
        std::string name;
    } cases[] = {
        {"a US layout: digits",
         {Press(P, "s", true), Text("P"), Press(E, "", true), Text("e"), Press(P, "", true), Text("p"),
          Press(A, "", true), Text("a"), Press(Space, "", true), Text(" "), Press(Two, "", true), Text("2"),
          Press(Zero, "", true), Text("0"), Press(Two, "", true), Text("2"), Press(Six, "", true), Text("6")},
         "Pepa 2026"},
        {"a Czech layout: its letters, and its digits with Shift",
         {Press(Two, "", true), Text("ě"), Press(Five, "", true), Text("ř"), Press(Two, "s", true),
          Text("2")},
         "\x88\xA9"
         "2"},
        {"the = dead key composes on a US layout",
         {Press(Equals, "", true), Text("="), Press(A, "", true), Text("a"), Press(Equals, "", true),
          Text("="), Press(E, "", true), Text("e")},
         "\xA0\x82"},
    };
    for (const Case& c : cases) {
        StartScreen();
        HeadlessMouseMove(600, 20);
        // The case is const, so the closing Return goes onto a copy.
        std::vector<HostEvent> events = c.events;
        // Ends the batch of the last typed text before Return is pressed, so the two are not taken
        // together.
        events.push_back(Settle);
        events.push_back(Press(Return, "", false));
        Deliver(events);
        uint8_t reason = 0;
        // The field starts empty here, so the result is just what the events typed. The name is
        // checked apart from the reason, which tells whether Return ended the edit.
        EXPECT_EQ(EditLine(100, 200, "", 20, 0, 0, false, true, reason), c.name) << c.what;
        EXPECT_EQ(reason, ExitAccepted) << c.what;
    }
}
