// Key names and typed text to keyboard BIOS words: the US layout of the enhanced PC
// keyboard, its named keys with their Shift, Ctrl and Alt words, and the program's
// dead-key composition for the Czech and Slovak letters.
#include "runner/keys.h"

#include <cctype>

#include "devices/keyboard.h"
#include "platform/pc/codepage.h"

namespace {

// A character key of the US layout: its scan code, plain and shifted character.
struct CharacterKey {
    uint8_t scan;
    char plain, shifted;
};
constexpr CharacterKey CharacterKeys[] = {
    {0x02, '1', '!'}, {0x03, '2', '@'}, {0x04, '3', '#'}, {0x05, '4', '$'},
    {0x06, '5', '%'}, {0x07, '6', '^'}, {0x08, '7', '&'}, {0x09, '8', '*'},
    {0x0A, '9', '('}, {0x0B, '0', ')'}, {0x0C, '-', '_'}, {0x0D, '=', '+'},
    {0x10, 'q', 'Q'}, {0x11, 'w', 'W'}, {0x12, 'e', 'E'}, {0x13, 'r', 'R'},
    {0x14, 't', 'T'}, {0x15, 'y', 'Y'}, {0x16, 'u', 'U'}, {0x17, 'i', 'I'},
    {0x18, 'o', 'O'}, {0x19, 'p', 'P'}, {0x1A, '[', '{'}, {0x1B, ']', '}'},
    {0x1E, 'a', 'A'}, {0x1F, 's', 'S'}, {0x20, 'd', 'D'}, {0x21, 'f', 'F'},
    {0x22, 'g', 'G'}, {0x23, 'h', 'H'}, {0x24, 'j', 'J'}, {0x25, 'k', 'K'},
    {0x26, 'l', 'L'}, {0x27, ';', ':'}, {0x28, '\'', '"'}, {0x29, '`', '~'},
    {0x2B, '\\', '|'}, {0x2C, 'z', 'Z'}, {0x2D, 'x', 'X'}, {0x2E, 'c', 'C'},
    {0x2F, 'v', 'V'}, {0x30, 'b', 'B'}, {0x31, 'n', 'N'}, {0x32, 'm', 'M'},
    {0x33, ',', '<'}, {0x34, '.', '>'}, {0x35, '/', '?'}, {0x39, ' ', ' '},
};

// Ctrl with a character key that is not a letter: the few the BIOS gives a word for.
struct ControlKey {
    uint8_t scan;
    uint16_t word;
};
constexpr ControlKey ControlKeys[] = {
    {0x03, 0x0300}, {0x07, 0x071E}, {0x0C, 0x0C1F}, {0x1A, 0x1A1B},
    {0x1B, 0x1B1D}, {0x2B, 0x2B1C}, {0x39, 0x3920},
};

// Named keys: the word plain, with Shift, Ctrl and Alt (0: the BIOS gives none). The cursor
// keys are the keypad's (the grey keys' words read the same); keypad digits with NumLock on.
struct NamedKey {
    const char* name;
    uint16_t plain, shift, ctrl, alt;
};
constexpr NamedKey NamedKeys[] = {
    {"Enter", 0x1C0D, 0x1C0D, 0x1C0A, 0x1C00},   {"Escape", 0x011B, 0x011B, 0x011B, 0x0100},
    {"Backspace", 0x0E08, 0x0E08, 0x0E7F, 0x0E00}, {"Tab", 0x0F09, 0x0F00, 0x9400, 0xA500},
    {"Space", 0x3920, 0x3920, 0x3920, 0x3920},
    {"Up", 0x4800, 0x4800, 0x8D00, 0x9800},      {"Down", 0x5000, 0x5000, 0x9100, 0xA000},
    {"Left", 0x4B00, 0x4B00, 0x7300, 0x9B00},    {"Right", 0x4D00, 0x4D00, 0x7400, 0x9D00},
    {"Home", 0x4700, 0x4700, 0x7700, 0x9700},    {"End", 0x4F00, 0x4F00, 0x7500, 0x9F00},
    {"PgUp", 0x4900, 0x4900, 0x8400, 0x9900},    {"PgDn", 0x5100, 0x5100, 0x7600, 0xA100},
    {"Insert", 0x5200, 0x5200, 0x9200, 0xA200},  {"Delete", 0x5300, 0x5300, 0x9300, 0xA300},
    {"F1", 0x3B00, 0x5400, 0x5E00, 0x6800},      {"F2", 0x3C00, 0x5500, 0x5F00, 0x6900},
    {"F3", 0x3D00, 0x5600, 0x6000, 0x6A00},      {"F4", 0x3E00, 0x5700, 0x6100, 0x6B00},
    {"F5", 0x3F00, 0x5800, 0x6200, 0x6C00},      {"F6", 0x4000, 0x5900, 0x6300, 0x6D00},
    {"F7", 0x4100, 0x5A00, 0x6400, 0x6E00},      {"F8", 0x4200, 0x5B00, 0x6500, 0x6F00},
    {"F9", 0x4300, 0x5C00, 0x6600, 0x7000},      {"F10", 0x4400, 0x5D00, 0x6700, 0x7100},
    {"F11", 0x8500, 0x8700, 0x8900, 0x8B00},     {"F12", 0x8600, 0x8800, 0x8A00, 0x8C00},
    {"KP0", 0x5230, 0x5200, 0x9200, 0},          {"KP1", 0x4F31, 0x4F00, 0x7500, 0},
    {"KP2", 0x5032, 0x5000, 0x9100, 0},          {"KP3", 0x5133, 0x5100, 0x7600, 0},
    {"KP4", 0x4B34, 0x4B00, 0x7300, 0},          {"KP5", 0x4C35, 0x4C00, 0x8F00, 0},
    {"KP6", 0x4D36, 0x4D00, 0x7400, 0},          {"KP7", 0x4737, 0x4700, 0x7700, 0},
    {"KP8", 0x4838, 0x4800, 0x8D00, 0},          {"KP9", 0x4939, 0x4900, 0x8400, 0},
    {"KP.", 0x532E, 0x5300, 0x9300, 0},          {"KP/", 0xE02F, 0xE02F, 0x9500, 0xA400},
    {"KP*", 0x372A, 0x372A, 0x9600, 0x3700},     {"KP-", 0x4A2D, 0x4A2D, 0x8E00, 0x4A00},
    {"KP+", 0x4E2B, 0x4E2B, 0x9000, 0x4E00},     {"KPEnter", 0xE00D, 0xE00D, 0xE00A, 0xA600},
};

// Alt with a top-row key gives 78h-83h as its scan code (Alt+1 ... Alt+=).
uint16_t AltWord(uint8_t scan) {
    if (scan >= 0x02 && scan <= 0x0D) return uint16_t((scan + 0x76) << 8);
    if (scan == 0x39) return 0x3920;
    return uint16_t(scan << 8);
}

const CharacterKey* FindCharacterKey(char c, bool& shifted) {
    for (const auto& k : CharacterKeys) {
        if (k.plain == c) { shifted = false; return &k; }
        if (k.shifted == c) { shifted = true; return &k; }
    }
    return nullptr;
}

bool SameName(const std::string& a, const char* b) {
    size_t i = 0;
    for (; i < a.size() && b[i]; ++i)
        if (std::tolower(uint8_t(a[i])) != std::tolower(uint8_t(b[i]))) return false;
    return i == a.size() && !b[i];
}

bool StripPrefix(std::string& rest, const char* prefix) {
    std::string p = prefix;
    if (rest.size() <= p.size()) return false;   // "Ctrl++" keeps its last "+"
    if (!SameName(rest.substr(0, p.size()), prefix)) return false;
    rest.erase(0, p.size());
    return true;
}

bool CharacterWord(char c, bool shift, bool ctrl, bool alt, uint16_t& word) {
    bool shifted;
    const CharacterKey* key = FindCharacterKey(c, shifted);
    if (!key) return false;
    if (alt) {
        word = AltWord(key->scan);
        return true;
    }
    if (ctrl) {
        if (std::isalpha(uint8_t(key->plain))) {
            word = uint16_t((key->scan << 8) | (key->plain & 0x1F));
            return true;
        }
        for (const auto& k : ControlKeys)
            if (k.scan == key->scan) { word = k.word; return true; }
        return false;
    }
    char ch = (shifted || shift) ? key->shifted : key->plain;
    word = uint16_t((key->scan << 8) | uint8_t(ch));
    return true;
}

// The program's dead keys: "=" then the letter for an acute, "+" then the letter for a
// caron (and the ring of ů, the circumflex of ô, the umlaut of ä, which share that key).
constexpr uint16_t AcuteDeadKey = 0x0D3D, CaronDeadKey = 0x0D2B;

bool ComposedWords(uint8_t code, std::vector<uint16_t>& words) {
    auto compose = [&](const auto& table, uint16_t deadKey) {
        for (const auto& c : table) {
            if (c.result != code) continue;
            uint16_t letter;
            CharacterWord(c.base, false, false, false, letter);
            words.push_back(deadKey);
            words.push_back(letter);
            return true;
        }
        return false;
    };
    return compose(AcuteTable, AcuteDeadKey) || compose(CaronTable, CaronDeadKey);
}

// Keypad digits with NumLock on: 0 is scan 52h, 1-3 4Fh-51h, 4-6 4Bh-4Dh, 7-9 47h-49h.
uint16_t KeypadDigitWord(char digit) {
    constexpr uint8_t scans[10] = {0x52, 0x4F, 0x50, 0x51, 0x4B, 0x4C, 0x4D, 0x47, 0x48, 0x49};
    return uint16_t((scans[digit - '0'] << 8) | uint8_t(digit));
}

} // namespace

bool KeyNameToWord(const std::string& name, uint16_t& word) {
    std::string rest = name;
    bool shift = false, ctrl = false, alt = false;
    for (bool more = true; more;) {
        more = false;
        if (StripPrefix(rest, "Shift+")) shift = more = true;
        else if (StripPrefix(rest, "Ctrl+")) ctrl = more = true;
        else if (StripPrefix(rest, "Alt+")) alt = more = true;
    }
    if (rest.size() == 1) {
        uint8_t c = uint8_t(rest[0]);
        if (c < 0x20 || c > 0x7E) return false;
        return CharacterWord(char(c), shift, ctrl, alt, word);
    }
    for (const auto& k : NamedKeys) {
        if (!SameName(rest, k.name)) continue;
        word = alt ? k.alt : ctrl ? k.ctrl : shift ? k.shift : k.plain;
        return word != 0;
    }
    return false;
}

bool TextToKeyWords(const std::string& utf8, std::vector<uint16_t>& words, std::string& error) {
    size_t i = 0;
    while (i < utf8.size()) {
        size_t start = i;
        char32_t u;
        if (!DecodeUtf8(utf8, i, u)) {
            error = "malformed UTF-8";
            return false;
        }
        std::string shown = utf8.substr(start, i - start);
        if (u >= '0' && u <= '9') {
            words.push_back(KeypadDigitWord(char(u)));
            continue;
        }
        uint16_t word;
        if (u >= 0x20 && u <= 0x7E) {
            CharacterWord(char(u), false, false, false, word);
            words.push_back(word);
            // "=" and "+" are the layout's dead keys: pressed twice, the key gives itself.
            if (u == '=' || u == '+') words.push_back(word);
            continue;
        }
        uint8_t code;
        if (u < 0x20 || !UnicodeToCodePage(u, code)) {
            error = "no key gives the character \"" + shown + "\"";
            return false;
        }
        if (ComposedWords(code, words)) continue;
        // Character 0E0h is how the BIOS marks a grey key: such a word would read as one.
        if (code == 0xE0 || code == 0x00) {
            error = "the character \"" + shown + "\" cannot arrive from the keyboard";
            return false;
        }
        words.push_back(code);
    }
    return true;
}
