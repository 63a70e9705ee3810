// Key names and typed text as the keyboard BIOS words (scan code x 256 + character) a PC
// keyboard with a US layout produces, with the program's Czech composition for the rest.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// "s", "S", "=", "Enter", "F11", "KP+", "Ctrl+F11", "Alt+Backspace", "Shift+Tab" ...
// Prefixes Shift+ Ctrl+ Alt+ in any order; when several are held, Alt wins over Ctrl and
// Ctrl over Shift, as in the BIOS. False when the name is unknown or the combination gives
// no key word (Ctrl+1, Alt+KP5).
bool KeyNameToWord(const std::string& name, uint16_t& word);

// The key presses that produce the UTF-8 text: ASCII through the US layout (digits from
// the keypad with NumLock on, so that they arrive as digits in every screen), letters with
// an acute as "=" then the letter, letters with a caron or ring as "+" then the letter (the
// program's dead keys; "=" and "+" themselves as their key pressed twice), other characters
// of the font's code page as that code with scan code 0. The text thus arrives as written
// where the program composes (its line editor). False, with the reason in error, for a
// character that no key gives.
bool TextToKeyWords(const std::string& utf8, std::vector<uint16_t>& words, std::string& error);
