// Key presses and typed text to key words: the physical key gives the scan code and the
// words of keys without text, the layout's text gives the characters.
#include "platform/host_key_events.h"

#include "platform/codepage.h"
#include "platform/internal.h"

namespace {

int PendingScan = -1;             // the key whose text is expected next (USB usage)
bool SwallowText = false;         // the key was handled as a word: drop its text
// A keypad digit key types its digit when the host makes text of it, and moves otherwise.
// A host's NumLock flag can disagree with its layout (a window learns the lock only from
// presses inside it), so the text decides: this word is given when none came.
uint16_t PendingMoveWord = 0;

} // namespace

void HostKeysSettle() {
    if (PendingMoveWord != 0) KeyboardPushWord(PendingMoveWord);
    PendingMoveWord = 0;
}

void HostKeyPressed(int usage, const HostKeyState& s, char layoutLetter) {
    HostKeysSettle();
    if (HostKeyIsKeypadDigit(usage) && !s.ctrl && !s.alt) {
        HostKeyState moving = s;
        moving.numLock = moving.shift = false;
        PendingMoveWord = HostKeyWord(usage, moving, 0);
        PendingScan = usage;
        SwallowText = false;
        return;
    }
    if (HostKeyMakesText(usage, s)) {
        PendingScan = usage;
        SwallowText = false;
        return;
    }
    uint16_t word = HostKeyWord(usage, s, layoutLetter);
    if (word != 0) KeyboardPushWord(word);
    PendingScan = -1;
    // A key the PC lacks may still type a character of the layout (it comes with scan 0);
    // with Ctrl or Alt held the host's text is never the key's meaning.
    SwallowText = word != 0 || s.ctrl || s.alt;
}

void HostKeyTaken() {
    HostKeysSettle();
    PendingScan = -1;
    SwallowText = true;
}

void HostKeyText(const std::string& s) {
    if (SwallowText) {
        SwallowText = false;
        return;
    }
    size_t i = 0;
    while (i < s.size()) {
        char32_t u;
        if (!DecodeUtf8(s, i, u)) break;
        uint8_t c;
        if (u == 0 || !UnicodeToCodePage(u, c) || c == 0) continue;
        // The first character takes the key that made it; any further ones (a composed
        // sequence) arrive without a key of their own.
        KeyboardPushWord(HostTextWord(PendingScan, c));
        PendingScan = -1;
        PendingMoveWord = 0;
    }
}
