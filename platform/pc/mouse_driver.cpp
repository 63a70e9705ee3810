// The mouse driver: reset, the nesting show/hide counter, position and buttons from the
// host pointer, the pointer shape. Without a driver every call does nothing.
#include "platform/pc/mouse_driver.h"

#include "platform/backend.h"
#include "platform/capture/recorder.h"
#include "platform/internal.h"
#include "platform/pc/adapter_state.h"

namespace {

// The driver's own arrow until the program sets a shape: white rows (bit 15 leftmost),
// outlined in black all round.
const uint16_t DefaultArrowInk[16] = {
    0x0000, 0x4000, 0x6000, 0x7000, 0x7800, 0x7C00, 0x7E00, 0x7F00,
    0x7F80, 0x7C00, 0x6C00, 0x4600, 0x0600, 0x0300, 0x0300, 0x0000};

void LoadDefaultShape() {
    for (int r = 0; r < 16; ++r) {
        uint16_t ink = DefaultArrowInk[r];
        uint16_t around = ink | uint16_t(ink << 1) | uint16_t(ink >> 1);
        if (r > 0) around |= DefaultArrowInk[r - 1] | uint16_t(DefaultArrowInk[r - 1] >> 1);
        if (r < 15) around |= DefaultArrowInk[r + 1] | uint16_t(DefaultArrowInk[r + 1] << 1);
        uint16_t screen = uint16_t(~around);
        MouseDriver.shape[2 * r] = uint8_t(screen);
        MouseDriver.shape[2 * r + 1] = uint8_t(screen >> 8);
        MouseDriver.shape[32 + 2 * r] = uint8_t(ink);
        MouseDriver.shape[32 + 2 * r + 1] = uint8_t(ink >> 8);
    }
    MouseDriver.hotX = 1;
    MouseDriver.hotY = 1;
}

void ResetDriver() {
    MouseDriver.counter = -1;
    MouseDriver.x = 320;
    MouseDriver.y = 240;
    MouseDriver.ratioX = 8;
    MouseDriver.ratioY = 16;
    MouseDriver.doubleSpeed = 64;
    for (uint64_t& until : MouseDriver.shownUntilUs) until = 0;
    LoadDefaultShape();
}

// How long a press is shown at least: a hand's click, however short the host's was.
constexpr uint64_t HandClickUs = 100000;

// The state a read reports: the host's buttons, and a press still within its hand's click.
void TakeState(uint16_t& x, uint16_t& y, uint16_t& buttons) {
    x = uint16_t(MouseDriver.x);
    y = uint16_t(MouseDriver.y);
    buttons = MouseDriver.buttons;
    const uint64_t now = PlatformNowUs();
    uint16_t shown = 0;
    for (int i = 0; i < 3; ++i)
        if (now < MouseDriver.shownUntilUs[i]) shown |= uint16_t(1 << i);
    if ((shown & ~buttons) == 0) return;
    // Only the short press keeps a button down: the hand has not moved since it pressed.
    buttons |= shown;
    x = uint16_t(MouseDriver.pressX);
    y = uint16_t(MouseDriver.pressY);
}

void PointerMaybeChanged() {
    if (PointerOnPicture()) PlatformDisplayChanged();
}

int Clamp(int v, int low, int high) { return v < low ? low : v > high ? high : v; }

} // namespace

MouseDriverState MouseDriver;

namespace {
[[maybe_unused]] const bool DriverLoaded =
    (MouseDriver.present = true, MouseDriver.hostInside = true, ResetDriver(), true);
}

bool PointerOnPicture() {
    return MouseDriver.present && MouseDriver.counter == 0 && Vga.mode == 0x12 && MouseDriver.hostInside;
}

void MouseSetDriverPresent(bool present) { MouseDriver.present = present; }

uint16_t MouseReset() {
    if (!MouseDriver.present) return 0;
    bool wasShown = PointerOnPicture();
    ResetDriver();
    if (wasShown) PlatformDisplayChanged();
    return 0xFFFF;
}

void MouseShow() {
    if (!MouseDriver.present || MouseDriver.counter >= 0) return;
    ++MouseDriver.counter;
    PointerMaybeChanged();
}

void MouseHide() {
    if (!MouseDriver.present) return;
    bool wasShown = PointerOnPicture();
    --MouseDriver.counter;
    if (wasShown) PlatformDisplayChanged();
}

void MouseGetState(uint16_t& x, uint16_t& y, uint16_t& buttons) {
    x = y = buttons = 0;
    if (!MouseDriver.present) return;
    BackendPump();
    TakeState(x, y, buttons);
    if (x == MouseDriver.lastX && y == MouseDriver.lastY && buttons == MouseDriver.lastButtons) {
        PlatformIdlePoll();
        BackendPump();
        TakeState(x, y, buttons);
    } else {
        PlatformInputFound();
    }
    MouseDriver.lastX = x;
    MouseDriver.lastY = y;
    MouseDriver.lastButtons = buttons;
}

void MouseSetPosition(uint16_t x, uint16_t y) {
    if (!MouseDriver.present) return;
    MouseDriver.x = Clamp(x, 0, 639);
    MouseDriver.y = Clamp(y, 0, 479);
    PointerMaybeChanged();
}

void MouseSetShape(int16_t hotX, int16_t hotY, const uint8_t masks[64]) {
    if (!MouseDriver.present) return;
    MouseDriver.hotX = hotX;
    MouseDriver.hotY = hotY;
    for (int i = 0; i < 64; ++i) MouseDriver.shape[i] = masks[i];
    PointerMaybeChanged();
}

void MouseSetRatio(uint16_t horizontal, uint16_t vertical) {
    if (!MouseDriver.present) return;
    MouseDriver.ratioX = horizontal;
    MouseDriver.ratioY = vertical;
}

void MouseSetDoubleSpeed(uint16_t threshold) {
    if (!MouseDriver.present) return;
    MouseDriver.doubleSpeed = threshold;
}

void MouseHostMove(int x, int y) {
    if (RecorderHoldsMove(x, y)) return;
    x = Clamp(x, 0, 639);
    y = Clamp(y, 0, 479);
    if (x == MouseDriver.x && y == MouseDriver.y) return;
    MouseDriver.x = x;
    MouseDriver.y = y;
    PointerMaybeChanged();
}

void MouseHostButtons(uint16_t mask) {
    if (RecorderHoldsButtons(mask)) return;
    mask &= 7;
    const uint64_t now = PlatformNowUs();
    for (int i = 0; i < 3; ++i) {
        const uint16_t bit = uint16_t(1 << i);
        const bool pressed = (mask & bit) && !(MouseDriver.buttons & bit);
        // A press while the last one is still shown is part of it (a hand cannot click
        // twice within its click), so a quick double click reads as one press.
        if (pressed && now >= MouseDriver.shownUntilUs[i]) {
            MouseDriver.shownUntilUs[i] = now + HandClickUs;
            MouseDriver.pressX = MouseDriver.x;
            MouseDriver.pressY = MouseDriver.y;
        }
    }
    MouseDriver.buttons = mask;
}

void MouseHostInside(bool inside) {
    if (inside == MouseDriver.hostInside) return;
    bool wasShown = PointerOnPicture();
    MouseDriver.hostInside = inside;
    if (wasShown != PointerOnPicture()) PlatformDisplayChanged();
}
