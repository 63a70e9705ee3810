// The final text screen as the host's terminal shows it: the rows up to the cursor, each
// cell's character in UTF-8, optionally with its attribute as ANSI colours.
#pragma once
#include <string>

// Empty when the screen holds nothing but blanks up to the cursor, or is not in text mode.
std::string FinalTextScreen(bool colours);
