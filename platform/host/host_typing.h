// Host key presses and typed text, in the order the host reports them, into key words for
// the keyboard BIOS. A press whose character the host layout makes waits for that text,
// which then takes the key's scan code; text without a key of its own (an input method's
// commit, the rest of a composed sequence) arrives with scan code 0.
#pragma once
#include <string>

#include "platform/host/host_keys.h"

// A key press. hostText: the host may make text of this key (its symbol is a printable
// character, or it is a keypad key), so that the text event right after it is its own.
void HostKeyPressed(int usage, const HostKeyState& state, char layoutLetter, bool hostText);
// A press the backend acted on itself (a key of the window's, not the PC's): the text the
// host makes of it right after is dropped.
void HostKeyTaken();
// Text the host made (UTF-8).
void HostTextTyped(const std::string& utf8);
// Any other host event, and the end of a batch of events: a key's own text comes at once
// after the key, so a press that still waits for text is settled now.
void HostTypingSettled();
