// The host side's words on the terminal: the texts of texts/host.txt with their {word}s
// filled in, and the terminal's own standard error, which the libraries underneath do
// not reach once the game keeps them from it.
#pragma once
#include <initializer_list>
#include <string>
#include <utility>

// text with every {name} of words replaced by its value; other braces stay as they are.
std::string FillText(const char* text,
                     std::initializer_list<std::pair<const char*, std::string>> words);
// One line on the terminal's standard error.
void HostSay(const std::string& line);
// The status of a run that could not start: a bad command line, no display or window, a
// player's directory that cannot be prepared. (0, 1 and 2 are the program's exit notices.)
constexpr int HostStatusCannotStart = 3;
// Says line and ends the process with HostStatusCannotStart.
[[noreturn]] void HostCannotStart(const std::string& line);
// From now on whatever the libraries write to the standard error goes nowhere; HostSay
// still reaches the terminal. (Not in a sanitizer build, whose reports must be seen.)
void KeepLibrariesFromTerminal();
