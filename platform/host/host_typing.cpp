// Host key presses and text into key words: which text belongs to which press.
#include "platform/host/host_typing.h"

#include "platform/internal.h"
#include "platform/pc/codepage.h"

namespace {

int PendingScan = -1;         // the key whose text is expected next (USB usage)
bool SwallowText = false;     // the press was taken as a word: its own text is dropped
// A keypad digit key types its digit when the host makes text of it, and moves otherwise.
// The host's lock state can disagree with ours (it may learn the lock only from presses
// in the window), so the host's text decides: this word is given when none came.
uint16_t PendingMoveWord = 0;

} // namespace

void HostKeyPressed(int usage, const HostKeyState& s, char layoutLetter, bool hostText) {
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
    // with Ctrl or Alt held the host's text is never the key's meaning. Only the press's
    // own text is dropped: a key that makes none (an arrow, Home, Backspace) leaves the
    // next text alone, which an input method may send without a key.
    SwallowText = hostText && (word != 0 || s.ctrl || s.alt);
}

void HostKeyTaken() {
    PendingScan = -1;
    SwallowText = true;
}

void HostTextTyped(const std::string& text) {
    if (SwallowText) {
        SwallowText = false;
        return;
    }
    size_t i = 0;
    while (i < text.size()) {
        char32_t u;
        if (!DecodeUtf8(text, i, u)) break;
        uint8_t c;
        if (u == 0 || !UnicodeToCodePage(u, c) || c == 0) continue;
        // The first character takes the key that made it; any further ones (a composed
        // sequence) arrive without a key of their own.
        KeyboardPushWord(HostTextWord(PendingScan, c));
        PendingScan = -1;
        PendingMoveWord = 0;
    }
}

void HostTypingSettled() {
    if (PendingMoveWord != 0) KeyboardPushWord(PendingMoveWord);
    PendingMoveWord = 0;
    SwallowText = false;
}
