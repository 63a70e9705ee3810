// A host's key presses and the text its layout makes of them, in the order the host tells
// them, turned into keyboard BIOS words. Window and page backends alike report a press,
// then the text it made (if any), then the end of the batch of events.
#pragma once
#include <string>

#include "platform/host_keys.h"

// A press of the physical key (USB HID usage ID) with the modifiers held; layoutLetter is
// the letter the layout puts on the key ('a'-'z', or 0). A key that makes text waits for it.
void HostKeyPressed(int usage, const HostKeyState& state, char layoutLetter);
// A press the backend acted on itself (a full-screen toggle): the text it made is dropped.
void HostKeyTaken();
// The text (UTF-8) the layout made of the last press, or of none (a composed character).
void HostKeyText(const std::string& utf8);
// The end of a batch of host events: a keypad key whose text did not come moves after all.
void HostKeysSettle();
