// The keyboard BIOS, enhanced functions 11h and 10h: a buffer of key words
// (scan code x 256 + character) made from host key events.
#pragma once
#include <cstdint>

// Function 11h: is a key word waiting? A poll that finds nothing new is throttled.
bool KeyWaiting();
// Function 10h: takes the next key word, waiting for one when the buffer is empty.
uint16_t KeyRead();
// The program edits a line of text (digits: a number) in the field at (x, y), width pixels
// wide, or has stopped: a host without keys of its own (a phone's page) shows its keyboard
// meanwhile.
void KeyboardLineEditing(bool editing, int x, int y, int width, bool digits);
