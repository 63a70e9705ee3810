// PC keyboard BIOS key words for host key presses. Keys are named by the physical key's
// USB HID usage ID (the numbering host keyboard layers report); characters that the host
// layout makes of a press come separately, as text, and take the key's scan code.
#pragma once
#include <cstdint>

struct HostKeyState {
    bool shift = false;
    bool ctrl = false;
    bool alt = false;             // the left Alt; the right one is the layout's AltGr
    bool numLock = false;
};

// The keypad's digit keys and its decimal point: they type or move, by NumLock and Shift.
bool HostKeyIsKeypadDigit(int usage);
// Whether the press is left to the character the host layout makes of it (a printable
// key with neither Ctrl nor Alt held); the word then comes from HostTextWord.
bool HostKeyMakesText(int usage, const HostKeyState& state);
// The key word of a press that makes no text; layoutLetter is the letter the host layout
// puts on the key ('a'-'z', or 0), for Ctrl+letter. 0: the PC keyboard gives no word.
uint16_t HostKeyWord(int usage, const HostKeyState& state, char layoutLetter);
// The word for a code-page character typed by a press of the key: its scan code with the
// character; scan 0 when the key is unknown (a character made without a key of its own).
uint16_t HostTextWord(int usage, uint8_t character);
