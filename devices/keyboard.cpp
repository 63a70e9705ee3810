// The key reader: BIOS key words to key codes, with the dead keys of the Czech layout
// composing accented letters; and the small input routines built on it.
#include "devices/keyboard.h"

#include <cstddef>

#include "devices/delay.h"
#include "display/mouse.h"
#include "platform/pc/bios_keyboard.h"
#include "platform/pc/timer.h"

uint8_t DeadKeyState = 0;

const Composition AcuteTable[16] = {
    {'A', 0x8F}, {'E', 0x90}, {'I', 0x8B}, {'L', 0x8A}, {'O', 0x95}, {'R', 0xAB}, {'U', 0x97}, {'Y', 0x9D},
    {'a', 0xA0}, {'e', 0x82}, {'i', 0xA1}, {'l', 0x8D}, {'o', 0xA2}, {'r', 0xAA}, {'u', 0xA3}, {'y', 0x98},
};
const Composition CaronTable[24] = {
    {'A', 0x8E}, {'C', 0x80}, {'D', 0x85}, {'E', 0x89}, {'L', 0x9C}, {'N', 0xA5}, {'O', 0xA7}, {'R', 0x9E},
    {'S', 0x9B}, {'T', 0x86}, {'U', 0xA6}, {'Z', 0x92}, {'a', 0x84}, {'c', 0x87}, {'d', 0x83}, {'e', 0x88},
    {'l', 0x8C}, {'n', 0xA4}, {'o', 0x93}, {'r', 0xA9}, {'s', 0xA8}, {'t', 0x9F}, {'u', 0x96}, {'z', 0x91},
};

namespace {

// The top-row digits of the Czech layout, indexed by the digit: 1 to 9 give + ě š č ř ž ý á í,
// 0 gives é.
const uint8_t NumberRow[10] = {0x82, 0x2B, 0x88, 0xA8, 0x87, 0xA9, 0x91, 0x98, 0xA0, 0xA1};

template <size_t N>
uint8_t Compose(const Composition (&table)[N], uint8_t c) {
    for (const Composition& entry : table)
        if (uint8_t(entry.base) == c) return entry.result;
    return c;
}

constexpr uint8_t ScanKeypadStar = 0x37, ScanKeypadMinus = 0x4A, ScanKeypadPlus = 0x4E;
constexpr uint8_t ScanEquals = 0x0D;   // the key right of the top-row 0

} // namespace

uint16_t ReadKey(bool translate) {
    if (!KeyWaiting()) return 0;
    uint16_t word = KeyRead();
    uint8_t c = uint8_t(word & 0xFF);
    uint8_t s = uint8_t(word >> 8);
    if (c == 0 || c == 0xE0) return uint16_t(s << 8);
    if (s == ScanKeypadStar || s == ScanKeypadMinus || s == ScanKeypadPlus) return uint16_t(0x0100 + c);
    if (!translate) {
        DeadKeyState = 0;
        return c;
    }
    if (c >= 0x41 && c <= 0x7A) {
        if (DeadKeyState == 1) c = Compose(AcuteTable, c);
        else if (DeadKeyState == 2) c = Compose(CaronTable, c);
        DeadKeyState = 0;
        return c;
    }
    if (c >= '0' && c <= '9' && s >= 2 && s <= 11) {
        DeadKeyState = 0;
        return NumberRow[c - '0'];
    }
    if (s == ScanEquals) {
        if (DeadKeyState != 0) {
            DeadKeyState = 0;
            return c;
        }
        DeadKeyState = c == '=' ? 1 : 2;
        return 0;
    }
    DeadKeyState = 0;
    return c;
}

void FlushKeyboard() {
    while (ReadKey(false) != 0) {}
}

bool KeyOrClick() {
    uint16_t x = 0, y = 0, buttons = 0;
    GetMouseState(x, y, buttons);
    uint16_t key = ReadKey(false);
    if (key == 0 && buttons == 0) return false;
    Delay(200);
    return true;
}

void WaitKey(uint16_t ms) {
    // One millisecond of waiting, then a look at the keyboard, ms times over; nothing
    // changes on the screen meanwhile, so the platform may sleep through the rest.
    uint32_t total = ms == 0 ? 65536u : ms;
    uint32_t start = TimerMilliseconds();
    for (uint32_t elapsed = 0; elapsed < total; elapsed = TimerMilliseconds() - start) {
        TimerSleepUntilInput(1, total - elapsed);
        if (KeyWaiting()) {
            KeyRead();
            return;
        }
    }
}
