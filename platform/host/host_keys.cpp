// Host key presses to PC keyboard BIOS key words (scan code x 256 + character).
#include "platform/host/host_keys.h"

namespace {

// USB HID usage IDs of the keys the PC keyboard has.
enum Usage : int {
    // Only the ends of consecutive runs are named, and the code computes the rest: Usage1 + 5 is
    // the 6 key. Zero follows 9, so Usage0 - Usage1 is 9.
    UsageA = 4, UsageZ = 29, Usage1 = 30, Usage0 = 39,
    UsageReturn = 40, UsageEscape = 41, UsageBackspace = 42, UsageTab = 43, UsageSpace = 44,
    UsageMinus = 45, UsageEquals = 46, UsageLeftBracket = 47, UsageRightBracket = 48,
    UsageBackslash = 49, UsageNonUsHash = 50, UsageSemicolon = 51, UsageApostrophe = 52,
    UsageGrave = 53, UsageComma = 54, UsagePeriod = 55, UsageSlash = 56,
    UsageF1 = 58, UsageF10 = 67, UsageF11 = 68, UsageF12 = 69,
    UsageInsert = 73, UsageHome = 74, UsagePageUp = 75, UsageDelete = 76, UsageEnd = 77,
    UsagePageDown = 78, UsageRight = 79, UsageLeft = 80, UsageDown = 81, UsageUp = 82,
    // The keypad runs the same way from 1 to 9 and then 0, so UsageKp1 + 6 is keypad 7.
    UsageKpDivide = 84, UsageKpMultiply = 85, UsageKpMinus = 86, UsageKpPlus = 87,
    UsageKpEnter = 88, UsageKp1 = 89, UsageKp9 = 97, UsageKp0 = 98, UsageKpPeriod = 99,
    UsageNonUsBackslash = 100,
};

// Scan codes of the letters a-z, in alphabetical order.
constexpr uint8_t LetterScan[26] = {0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17,
                                    0x24, 0x25, 0x26, 0x32, 0x31, 0x18, 0x19, 0x10, 0x13,
                                    0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C};

// The eleven cursor-block keys: plain scan, with Ctrl, with Alt. Keypad 5 has no grey twin.
struct NavKey {
    // Either usage finds the row. The -1 for keypad 5 matches no usage ID, so that row is reached
    // through keypad alone.
    int grey, keypad;
    // The scan codes are shared by both keys of a row; the low byte tells them apart in
    // HostKeyWord. The alt code is used for the grey key only, since the keypad with Alt gives no
    // word.
    uint8_t plain, ctrl, alt;
};
constexpr NavKey NavKeys[] = {
    {UsageInsert, UsageKp0, 0x52, 0x92, 0xA2},      {UsageHome, UsageKp1 + 6, 0x47, 0x77, 0x97},
    {UsagePageUp, UsageKp9, 0x49, 0x84, 0x99},      {UsageDelete, UsageKpPeriod, 0x53, 0x93, 0xA3},
    {UsageEnd, UsageKp1, 0x4F, 0x75, 0x9F},         {UsagePageDown, UsageKp1 + 2, 0x51, 0x76, 0xA1},
    {UsageRight, UsageKp1 + 5, 0x4D, 0x74, 0x9D},   {UsageLeft, UsageKp1 + 3, 0x4B, 0x73, 0x9B},
    {UsageDown, UsageKp1 + 1, 0x50, 0x91, 0xA0},    {UsageUp, UsageKp1 + 7, 0x48, 0x8D, 0x98},
    {-1, UsageKp1 + 4, 0x4C, 0x8F, 0x00},
};

// The scan code of a key that can carry a character, or 0. Function keys, the grey cursor keys,
// keypad Enter and keypad divide all give 0 here, and HostKeyWord must deal with them before it
// asks.
uint8_t ScanOf(int usage) {
    if (usage >= UsageA && usage <= UsageZ) return LetterScan[usage - UsageA];
    // The run from 1 to 0 is unbroken in both numberings: 1 gives 0x02, 9 gives 0x0A and 0 gives
    // 0x0B.
    if (usage >= Usage1 && usage <= Usage0) return uint8_t(0x02 + (usage - Usage1));
    switch (usage) {
    case UsageReturn: return 0x1C;
    case UsageEscape: return 0x01;
    case UsageBackspace: return 0x0E;
    case UsageTab: return 0x0F;
    case UsageSpace: return 0x39;
    case UsageMinus: return 0x0C;
    case UsageEquals: return 0x0D;
    case UsageLeftBracket: return 0x1A;
    case UsageRightBracket: return 0x1B;
    case UsageBackslash: case UsageNonUsHash: return 0x2B;
    case UsageSemicolon: return 0x27;
    case UsageApostrophe: return 0x28;
    case UsageGrave: return 0x29;
    case UsageComma: return 0x33;
    case UsagePeriod: return 0x34;
    case UsageSlash: return 0x35;
    case UsageNonUsBackslash: return 0x56;
    case UsageKpMultiply: return 0x37;
    case UsageKpMinus: return 0x4A;
    case UsageKpPlus: return 0x4E;
    default: break;
    }
    // The keypad digits and point take the plain code of their cursor key: keypad 7 gives 0x47, as
    // Home does.
    for (const NavKey& k : NavKeys)
        if (usage == k.keypad) return k.plain;
    return 0;
}

uint16_t Word(uint8_t scan, uint8_t character) { return uint16_t(scan << 8 | character); }

// Expects F1 to F12 only, which the caller has tested; another usage would give a meaningless
// offset. With several modifiers held, Alt wins over Ctrl and Ctrl over Shift. Ctrl+F3 is 0x5E +
// 2, so the word is 0x6000.
uint16_t FunctionKeyWord(int usage, const HostKeyState& s) {
    if (usage >= UsageF1 && usage <= UsageF10) {
        uint8_t n = uint8_t(usage - UsageF1);
        uint8_t base = s.alt ? 0x68 : s.ctrl ? 0x5E : s.shift ? 0x54 : 0x3B;
        return Word(uint8_t(base + n), 0);
    }
    // F11 and F12 need bases of their own because the older blocks lie end to end: Shift's 0x54 +
    // 10 would be 0x5E, which is Ctrl+F1. Alt+F12 is 0x8B + 1, word 0x8C00.
    uint8_t n = uint8_t(usage - UsageF11);   // F11 0, F12 1
    uint8_t base = s.alt ? 0x8B : s.ctrl ? 0x89 : s.shift ? 0x87 : 0x85;
    return Word(uint8_t(base + n), 0);
}

} // namespace

bool HostKeyIsKeypadDigit(int usage) {
    return (usage >= UsageKp1 && usage <= UsageKp0) || usage == UsageKpPeriod;
}

// Must agree with HostKeyWord on the keypad: both test numLock != shift, so a press either types
// its digit or moves, never both.
bool HostKeyMakesText(int usage, const HostKeyState& state) {
    if (state.ctrl || state.alt) return false;
    // Shift turns NumLock round for the keypad digits, as on the PC.
    if (HostKeyIsKeypadDigit(usage)) return state.numLock != state.shift;
    if (usage == UsageKpMultiply || usage == UsageKpMinus || usage == UsageKpPlus) return true;
    // These four have scan codes, so the last test would take them for text; their words come from
    // HostKeyWord instead.
    if (usage == UsageReturn || usage == UsageEscape || usage == UsageBackspace || usage == UsageTab)
        return false;
    return ScanOf(usage) != 0;
}

// Goes from the special keys to the general rule: function keys, cursor block, keys with fixed
// words, then letters, digits and punctuation by scan code. Where modifiers meet, Alt is tested
// before Ctrl. A printable key with neither held ends at 0, since its word comes from
// HostTextWord.
uint16_t HostKeyWord(int usage, const HostKeyState& s, char layoutLetter) {
    if (usage >= UsageF1 && usage <= UsageF10) return FunctionKeyWord(usage, s);
    if (usage == UsageF11 || usage == UsageF12) return FunctionKeyWord(usage, s);
    for (const NavKey& k : NavKeys) {
        if (usage == k.grey) {
            if (s.alt) return Word(k.alt, 0);
            // The low byte 0xE0 marks the grey key: grey Left is 0x4BE0, keypad 4 as Left is
            // 0x4B00.
            return Word(s.ctrl ? k.ctrl : k.plain, 0xE0);
        }
        // The negated part is the case where the keypad types a digit; such a press passes on and
        // ends at 0. Ctrl or Alt makes it a cursor key whatever NumLock says.
        if (usage == k.keypad && !(s.numLock != s.shift && !s.ctrl && !s.alt)) {
            if (s.alt) return 0;             // Alt with keypad digits composes a code on DOS
            return Word(s.ctrl ? k.ctrl : k.plain, 0);
        }
    }
    switch (usage) {
    case UsageReturn: return s.alt ? 0x1C00 : s.ctrl ? 0x1C0A : 0x1C0D;
    case UsageKpEnter: return s.alt ? 0xA600 : s.ctrl ? 0xE00A : 0xE00D;
    case UsageEscape: return s.alt ? 0x0100 : 0x011B;
    case UsageBackspace: return s.alt ? 0x0E00 : s.ctrl ? 0x0E7F : 0x0E08;
    case UsageTab: return s.alt ? 0xA500 : s.ctrl ? 0x9400 : s.shift ? 0x0F00 : 0x0F09;
    // Space gives the same word under every modifier, and it equals what HostTextWord makes of a
    // typed blank.
    case UsageSpace: return 0x3920;
    case UsageKpDivide: return s.alt ? 0xA400 : s.ctrl ? 0x9500 : 0xE02F;
    case UsageKpMultiply: return s.alt ? 0x3700 : s.ctrl ? 0x9600 : 0x372A;
    case UsageKpMinus: return s.alt ? 0x4A00 : s.ctrl ? 0x8E00 : 0x4A2D;
    case UsageKpPlus: return s.alt ? 0x4E00 : s.ctrl ? 0x9000 : 0x4E2B;
    default: break;
    }
    uint8_t scan = ScanOf(usage);
    if (scan == 0) return 0;
    if (usage >= UsageA && usage <= UsageZ) {
        if (s.alt) return Word(scan, 0);
        if (s.ctrl) {
            // The control character follows the layout while the scan code stays with the physical
            // key. On a layout with z on the US Y key, Ctrl with that key gives scan 0x15 and
            // character 26, word 0x151A. Without a layout letter the US one is used.
            char letter = layoutLetter >= 'a' && layoutLetter <= 'z' ? layoutLetter : char('a' + (usage - UsageA));
            return Word(scan, uint8_t(letter - 'a' + 1));
        }
        return 0;
    }
    if (usage >= Usage1 && usage <= Usage0) {
        // Alt+1 is 0x7800 and Alt+0 is 0x78 + 9, word 0x8100; minus and equals below carry the run
        // on with 0x82 and 0x83.
        if (s.alt) return Word(uint8_t(0x78 + (usage - Usage1)), 0);
        if (s.ctrl && usage == Usage1 + 1) return 0x0300;       // Ctrl+2: the NUL character
        if (s.ctrl && usage == Usage1 + 5) return 0x071E;       // Ctrl+6
        return 0;
    }
    if (s.alt) {
        if (usage == UsageMinus) return 0x8200;
        if (usage == UsageEquals) return 0x8300;
        return Word(scan, 0);
    }
    if (s.ctrl) {
        switch (usage) {
        case UsageLeftBracket: return 0x1A1B;
        case UsageRightBracket: return 0x1B1D;
        case UsageBackslash: return 0x2B1C;
        case UsageMinus: return 0x0C1F;
        default: return 0;
        }
    }
    return 0;
}

uint16_t HostTextWord(int usage, uint8_t character) {
    // Tested first because ScanOf has no code for this key; a typed slash gives 0xE02F, the word
    // HostKeyWord has for it.
    if (usage == UsageKpDivide) return Word(0xE0, character);
    // A digit the host's layout types on the top row (any layout but the Czech one
    // unshifted) is meant as a digit: it takes the keypad digit's scan code, since the
    // program's name fields make the top row's digits into the Czech letters.
    if (usage >= Usage1 && usage <= Usage0 && character >= '0' && character <= '9') {
        // Indexed by the digit typed, not by the key: a 5 from the top row becomes 0x4C35. A
        // letter typed there fails the character test and keeps the top row's scan code.
        static constexpr uint8_t KeypadScan[10] = {0x52, 0x4F, 0x50, 0x51, 0x4B,
                                                   0x4C, 0x4D, 0x47, 0x48, 0x49};
        return Word(KeypadScan[character - '0'], character);
    }
    return Word(ScanOf(usage), character);
}
