// The code page of the built-in font and its Unicode mapping.
#include "platform/pc/codepage.h"

namespace {

// 0x00-0x1F: the symbols code page 437 shows there (the font draws its own icons there;
// this is only what a terminal or a text file shows for them).
const char32_t LowSymbols[32] = {
    U' ', U'☺', U'☻', U' ', U'♦', U'♣', U'♠', U' ', U'◘', U'○', U' ', U'♂', U'♀', U'♪', U'♫', U'☼',
    U'►', U'◄', U'↕', U'‼', U'¶', U'§', U'▬', U'↨', U'↑', U'↓', U'→', U'←', U'∟', U'↔', U'▲', U'▼'};

// Indexed by the code less 0x80, so an entry's place is its code and must not move.
const char32_t HighTable[128] = {
    // 0x80-0xAF: Czech and Slovak letters
    U'Č', U'ü', U'é', U'ď', U'ä', U'Ď', U'Ť', U'č', U'ě', U'Ě', U'Ĺ', U'Í', U'ľ', U'ĺ', U'Ä', U'Á',
    U'É', U'ž', U'Ž', U'ô', U'ö', U'Ó', U'ů', U'Ú', U'ý', U'Ö', U'Ü', U'Š', U'Ľ', U'Ý', U'Ř', U'ť',
    U'á', U'í', U'ó', U'ú', U'ň', U'Ň', U'Ů', U'Ô', U'š', U'ř', U'ŕ', U'Ŕ', U'¼', U'§', U'«', U'»',
    // 0xB0-0xFF: as code page 437
    U'░', U'▒', U'▓', U'│', U'┤', U'╡', U'╢', U'╖', U'╕', U'╣', U'║', U'╗', U'╝', U'╜', U'╛', U'┐',
    U'└', U'┴', U'┬', U'├', U'─', U'┼', U'╞', U'╟', U'╚', U'╔', U'╩', U'╦', U'╠', U'═', U'╬', U'╧',
    U'╨', U'╤', U'╥', U'╙', U'╘', U'╒', U'╓', U'╫', U'╪', U'┘', U'┌', U'█', U'▄', U'▌', U'▐', U'▀',
    U'α', U'ß', U'Γ', U'π', U'Σ', U'σ', U'µ', U'τ', U'Φ', U'Θ', U'Ω', U'δ', U'∞', U'φ', U'ε', U'∩',
    U'≡', U'±', U'≥', U'≤', U'⌠', U'⌡', U'÷', U'≈', U'°', U'∙', U'·', U'√', U'ⁿ', U'²', U'➔', U' '};

} // namespace

// Every byte has an answer, but not each one survives the way back: 0x15 gives §, which
// UnicodeToCodePage turns into 0xAD, the code found first.
char32_t CodePageToUnicode(uint8_t c) {
    if (c < 0x20) return LowSymbols[c];
    if (c == 0x7F) return U'©';
    if (c < 0x80) return c;
    return HighTable[c - 0x80];
}

// False means the code page lacks the character, and c is then left as it was. Control characters
// such as a newline are refused too, since the tables hold only the symbols shown for those codes.
bool UnicodeToCodePage(char32_t u, uint8_t& c) {
    if (u >= 0x20 && u < 0x7F) { c = uint8_t(u); return true; }
    if (u == U' ') { c = 0x20; return true; }
    // Letters and signs first: the table's blanks and symbols never win over them.
    for (int i = 0; i < 0x7F; ++i)
        if (HighTable[i] == u) { c = uint8_t(0x80 + i); return true; }
    // Starting at 1 means no character is ever given code 0, and the blanks in this table are not
    // matched.
    for (int i = 1; i < 0x20; ++i)
        if (LowSymbols[i] == u && u != U' ') { c = uint8_t(i); return true; }
    if (u == U'©') { c = 0x7F; return true; }
    return false;
}

// Needs i below s.size(). On success i moves past the sequence; on failure it stays, so a caller
// must stop or it would loop on the same byte. The bytes C4 8D give 4 * 64 + 13 = 0x10D, which is
// č.
bool DecodeUtf8(const std::string& s, size_t& i, char32_t& u) {
    auto byte = [&](size_t k) { return uint8_t(s[k]); };
    uint8_t b = byte(i);
    int extra;
    if (b < 0x80) { u = b; extra = 0; }
    else if ((b & 0xE0) == 0xC0) { u = b & 0x1F; extra = 1; }
    else if ((b & 0xF0) == 0xE0) { u = b & 0x0F; extra = 2; }
    else if ((b & 0xF8) == 0xF0) { u = b & 0x07; extra = 3; }
    else return false;
    // A sequence cut off by the end of the string fails here, before any byte beyond it is read.
    if (i + extra >= s.size()) return false;
    for (int k = 1; k <= extra; ++k) {
        uint8_t cont = byte(i + k);
        if ((cont & 0xC0) != 0x80) return false;
        u = (u << 6) | (cont & 0x3F);
    }
    i += extra + 1;
    return true;
}

// The inverse of DecodeUtf8, with the length chosen by the value: 0x2500 takes three bytes, E2 94
// 80.
void AppendUtf8(std::string& out, char32_t u) {
    if (u < 0x80) out += char(u);
    else if (u < 0x800) { out += char(0xC0 | (u >> 6)); out += char(0x80 | (u & 0x3F)); }
    else if (u < 0x10000) {
        out += char(0xE0 | (u >> 12)); out += char(0x80 | ((u >> 6) & 0x3F)); out += char(0x80 | (u & 0x3F));
    } else {
        out += char(0xF0 | (u >> 18)); out += char(0x80 | ((u >> 12) & 0x3F));
        out += char(0x80 | ((u >> 6) & 0x3F)); out += char(0x80 | (u & 0x3F));
    }
}

// Cannot fail, but the text may grow: a byte becomes one to three bytes of UTF-8.
std::string CodePageToUtf8(const std::string& bytes) {
    std::string out;
    for (unsigned char c : bytes) AppendUtf8(out, CodePageToUnicode(c));
    return out;
}

// All or nothing by its result only: after false, bytes still holds what was converted before the
// bad character. It is cleared first, so it must not be the same string as utf8. Empty text
// succeeds.
bool Utf8ToCodePage(const std::string& utf8, std::string& bytes) {
    bytes.clear();
    size_t i = 0;
    while (i < utf8.size()) {
        char32_t u;
        uint8_t c;
        if (!DecodeUtf8(utf8, i, u) || !UnicodeToCodePage(u, c)) return false;
        bytes += char(c);
    }
    return true;
}
