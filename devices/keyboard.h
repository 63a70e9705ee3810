// The key reader with national-character composition, and the small input routines.
#pragma once
#include <cstdint>

constexpr uint16_t KeyUp = 0x4800, KeyDown = 0x5000, KeyLeft = 0x4B00, KeyRight = 0x4D00;
constexpr uint16_t KeyHome = 0x4700, KeyEnd = 0x4F00, KeyPgUp = 0x4900, KeyPgDn = 0x5100;
constexpr uint16_t KeyInsert = 0x5200, KeyDelete = 0x5300, KeyCtrlF11 = 0x8900;
constexpr uint16_t KeyEnter = 13, KeyEscape = 27, KeyBackspace = 8;

extern uint8_t DeadKeyState;   // 0 none, 1 acute pending, 2 caron pending

// Base letters and what they become under an acute or a caron (with the ring of u, the
// circumflex of o and the umlaut of a, which share its key), in the font's code page.
struct Composition { char base; uint8_t result; };
extern const Composition AcuteTable[16];
extern const Composition CaronTable[24];

uint16_t ReadKey(bool translate);
void FlushKeyboard();
bool KeyOrClick();
// Waits for a key (consumed) or ms milliseconds; 0 stands for 65536.
void WaitKey(uint16_t ms);
