// The mouse through its driver: presence, the figure and arrow pointers, nested show
// and hide requests, and the polled position and buttons.
#include "display/mouse.h"

#include <array>

#include "base/program_values.h"
#include "platform/pc/mouse_driver.h"

bool PointerVisible = false;

namespace {

// 16 words of screen mask, then 16 of pointer mask, stored little-endian.
constexpr std::array<uint8_t, 64> PointerBytes(const uint16_t (&words)[32]) {
    std::array<uint8_t, 64> bytes{};
    for (int i = 0; i < 32; ++i) {
        bytes[2 * i] = uint8_t(words[i] & 0xFF);
        bytes[2 * i + 1] = uint8_t(words[i] >> 8);
    }
    return bytes;
}

// A small round figure with big eyes, outlined in black; hot spot (8, 8).
constexpr uint16_t FigureWords[32] = {
    0xFFFF, 0xF1FF, 0xE0C3, 0xC001, 0xC000, 0xC000, 0x8080, 0x0000,
    0x0001, 0x8001, 0xC001, 0xC000, 0x8001, 0x0001, 0x0083, 0x19C7,
    0x0000, 0x0000, 0x0E00, 0x113C, 0x177E, 0x1F26, 0x0A26, 0x6E26,
    0x6FFC, 0x1AAC, 0x1FFC, 0x09C6, 0x3638, 0x6F6C, 0xE638, 0x0000,
};

// A white arrowhead outlined in black, pointing up and left; hot spot (1, 1).
constexpr uint16_t ArrowWords[32] = {
    0x3FFF, 0x1FFF, 0x0FFF, 0x07FF, 0x03FF, 0x01FF, 0x00FF, 0x007F,
    0x003F, 0x001F, 0x001F, 0x003F, 0x00FF, 0x03FF, 0x0FFF, 0x3FFF,
    0x0000, 0x4000, 0x6000, 0x7000, 0x7800, 0x7C00, 0x7E00, 0x7F00,
    0x7F80, 0x7FC0, 0x7FC0, 0x7F00, 0x7C00, 0x7000, 0x4000, 0x0000,
};

constexpr std::array<uint8_t, 64> FigureBytes = PointerBytes(FigureWords);
constexpr std::array<uint8_t, 64> ArrowBytes = PointerBytes(ArrowWords);

} // namespace

const uint8_t* const FigurePointer = FigureBytes.data();
const uint8_t* const ArrowPointer = ArrowBytes.data();

bool InitMouse() {
    if (MouseReset() != 0xFFFF) {
        MousePresent = false;
        return false;
    }
    MouseSetPosition(320, 240);
    MouseSetRatio(4, 4);
    MouseSetDoubleSpeed(64);
    MousePresent = true;
    SetPointerShape(0);
    return true;
}

void SetPointerShape(uint8_t shape) {
    if (!MousePresent) return;
    if (shape == 0)
        MouseSetShape(FigurePointerHotX, FigurePointerHotY, FigurePointer);
    else
        MouseSetShape(ArrowPointerHotX, ArrowPointerHotY, ArrowPointer);
}

void UseArrowPointer() { SetPointerShape(1); }

void UseFigurePointer() { SetPointerShape(0); }

void PointerOn(bool show) {
    if (!MousePresent) return;
    if (show)
        MouseShow();
    else
        MouseHide();
}

void SetPointerVisible(bool show) {
    PointerVisible = show;
    PointerOn(show);
}

void GetMouseState(uint16_t& x, uint16_t& y, uint16_t& buttons) {
    x = y = buttons = 0;
    if (!MousePresent) return;
    MouseGetState(x, y, buttons);
}
