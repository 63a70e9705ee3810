// Host key presses to PC key words: keys that make words, keys left to the host's text,
// and the scan codes that characters take.
#include <gtest/gtest.h>

#include "platform/host/host_keys.h"

namespace {

// USB HID usage IDs of the keys named in the cases.
enum : int {
    A = 4, C = 6, K = 14, Q = 20, Y = 28, Z = 29, One = 30, Two = 31, Zero = 39,
    Return = 40, Escape = 41, Backspace = 42, Tab = 43, Space = 44, Equals = 46,
    F1 = 58, F10 = 67, F11 = 68, F12 = 69, Insert = 73, Home = 74, PageUp = 75, Delete = 76,
    End = 77, PageDown = 78, Right = 79, Left = 80, Down = 81, Up = 82,
    KpDivide = 84, KpMultiply = 85, KpMinus = 86, KpPlus = 87, KpEnter = 88,
    Kp1 = 89, Kp2 = 90, Kp5 = 93, Kp7 = 95, Kp8 = 96, Kp0 = 98, KpPeriod = 99,
};

HostKeyState Mods(const char* m) {
    HostKeyState s;
    for (; *m; ++m) {
        if (*m == 's') s.shift = true;
        if (*m == 'c') s.ctrl = true;
        if (*m == 'a') s.alt = true;
        if (*m == 'n') s.numLock = true;
    }
    return s;
}

} // namespace

TEST(HostKeys, WordsOfKeysWithoutText) {
    struct Case { int usage; const char* mods; char letter; uint16_t word; } cases[] = {
        {Escape, "", 0, 0x011B},    {Return, "", 0, 0x1C0D},     {KpEnter, "n", 0, 0xE00D},
        {Backspace, "", 0, 0x0E08}, {Backspace, "a", 0, 0x0E00}, {Tab, "", 0, 0x0F09},
        {Tab, "s", 0, 0x0F00},      {F1, "", 0, 0x3B00},         {F10, "", 0, 0x4400},
        {F11, "", 0, 0x8500},       {F12, "", 0, 0x8600},        {F11, "c", 0, 0x8900},
        {F12, "c", 0, 0x8A00},      {F1, "a", 0, 0x6800},        {F1, "s", 0, 0x5400},
        {Up, "", 0, 0x48E0},        {Down, "", 0, 0x50E0},       {Left, "n", 0, 0x4BE0},
        {Right, "", 0, 0x4DE0},     {Home, "", 0, 0x47E0},       {End, "", 0, 0x4FE0},
        {PageUp, "", 0, 0x49E0},    {PageDown, "", 0, 0x51E0},   {Insert, "", 0, 0x52E0},
        {Delete, "", 0, 0x53E0},    {Delete, "c", 0, 0x93E0},    {PageUp, "c", 0, 0x84E0},
        {PageDown, "c", 0, 0x76E0}, {Kp8, "", 0, 0x4800},        {Kp2, "", 0, 0x5000},
        {Kp7, "", 0, 0x4700},       {KpPeriod, "", 0, 0x5300},   {KpPeriod, "c", 0, 0x9300},
        {Kp5, "", 0, 0x4C00},       {KpDivide, "", 0, 0xE02F},
        // Shift turns NumLock round on the keypad: with it on, the keypad moves again.
        {Kp8, "ns", 0, 0x4800},     {KpPeriod, "ns", 0, 0x5300}, {Kp1, "ncs", 0, 0x7500},
        // Ctrl+letter: the control character of the layout's letter, on the physical key.
        {A, "c", 'a', 0x1E01},      {Q, "c", 'q', 0x1011},       {Y, "c", 'z', 0x151A},
        {Z, "c", 0, 0x2C1A},        {C, "c", 'c', 0x2E03},       {K, "a", 'k', 0x2500},
        {One, "a", 0, 0x7800},      {Zero, "a", 0, 0x8100},      {Equals, "a", 0, 0x8300},
    };
    for (const Case& c : cases) {
        HostKeyState s = Mods(c.mods);
        EXPECT_FALSE(HostKeyMakesText(c.usage, s)) << std::hex << c.word;
        EXPECT_EQ(HostKeyWord(c.usage, s, c.letter), c.word) << std::hex << "usage " << c.usage;
    }
}

TEST(HostKeys, CharactersTakeTheirKeysScanCode) {
    // Keys left to the host's text, with the character it makes of them.
    struct Case {
        int usage;
        const char* mods;
        uint8_t character;
        uint16_t word;
    } cases[] = {
        {K, "", 'k', 0x256B},          {K, "s", 'K', 0x254B},      {Space, "", ' ', 0x3920},
        {Two, "", '2', 0x5032},        {Two, "", 0x88, 0x0388},   // "ě" from a Czech layout
        {Two, "s", '2', 0x5032},   // a digit of the layout: the keypad's scan code
        {Equals, "", '=', 0x0D3D},     {Equals, "s", '+', 0x0D2B}, {Y, "", 'z', 0x157A},
        {KpMultiply, "", '*', 0x372A}, {KpMinus, "", '-', 0x4A2D}, {KpPlus, "", '+', 0x4E2B},
        {Kp1, "n", '1', 0x4F31},       {Kp0, "n", '0', 0x5230},    {KpPeriod, "n", ',', 0x532C},
        {Kp8, "s", '8', 0x4838},   // Shift with NumLock off: the digit
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(HostKeyMakesText(c.usage, Mods(c.mods))) << std::hex << c.word;
        EXPECT_EQ(HostTextWord(c.usage, c.character), c.word) << std::hex << c.word;
    }
    // A character made without a key of its own (a composed one) has scan code 0.
    EXPECT_EQ(HostTextWord(-1, 0xA0), 0x00A0);
}
