// The font's code page (Czech and Slovak letters at 0x80-0xAF, code page 437 above)
// and its mapping to Unicode, for the host's terminal, file names and text input.
#pragma once
#include <cstdint>
#include <string>

// The Unicode character shown for code-page byte c (never 0: blanks map to U+0020).
char32_t CodePageToUnicode(uint8_t c);

// The code-page byte for a Unicode character; false when the code page lacks it.
bool UnicodeToCodePage(char32_t u, uint8_t& c);

// Code-page bytes to UTF-8 and back. FromUtf8 fails on a character the code page lacks
// and on malformed UTF-8.
std::string CodePageToUtf8(const std::string& bytes);
bool Utf8ToCodePage(const std::string& utf8, std::string& bytes);

// Decodes one UTF-8 character at s[i], advancing i; false on malformed input.
bool DecodeUtf8(const std::string& s, size_t& i, char32_t& u);
void AppendUtf8(std::string& out, char32_t u);
