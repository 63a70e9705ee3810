// Sliders and their editing loop. The arrows step by one, the track by a tenth of the
// range; a held button repeats every poll after a 200 ms pause on the new press.
#include "widgets/sliders.h"

#include "devices/delay.h"
#include "devices/keyboard.h"
#include "display/font.h"
#include "display/mouse.h"
#include "display/planar.h"
#include "widgets/panels.h"

namespace {

// EditSlider polls mouse and keyboard, turns arrow keys into clicks, and matches the position
// against the arrows and the track on either side of the knob. A hit changes value and redraws
// through DrawSlider; idle polls only repaint the knob. KnobOffset gives the position for both
// drawing and hit testing, so the two agree.
uint16_t KnobOffset(uint8_t value, uint8_t max) {
    // Scaled from zero, not from the slider's minimum: value 5 of max 10 gives 395 / 10 = 39. A
    // max of 0 would divide by zero.
    return max == 0 ? 0 : uint16_t(79 * value / max);
}

void DrawKnob(uint16_t x, uint16_t y, uint16_t p, uint8_t fill) {
    // Offsets 0 to 79 keep the knob three pixels inside the track's outer edges at both ends. The
    // pointer is left to the caller.
    DrawPanel(uint16_t(x + p + 31), uint16_t(y + 2), uint16_t(x + p + 41), uint16_t(y + 13), 15, 8, fill, 1);
}

// The passes from the one counted as polls until the one after which the knob's fill
// changes (the count wraps at 16 bits, as the pass counter does).
uint16_t PassesToBlink(uint16_t polls) {
    uint16_t n = 1;
    while (uint16_t(polls + n) % 13 != 0) ++n;
    return n;
}

} // namespace

void DrawSlider(uint16_t x, uint16_t y, uint8_t value, uint8_t max) {
    WaitRetrace();
    DrawGlyphButton(x, y, GlyphArrowLeft, 7, 0x70, true, true);
    DrawGlyphButton(uint16_t(x + 128), y, GlyphArrowRight, 7, 0x70, true, true);
    PointerOn(false);
    // Filling the track erases the old knob, so the new one has to come after it.
    DrawPanel(uint16_t(x + 28), y, uint16_t(x + 123), uint16_t(y + 15), 8, 15, 7, 1);
    DrawKnob(x, y, KnobOffset(value, max), 7);
    PointerOn(true);
}

uint8_t EditSlider(uint16_t x, uint16_t y, uint8_t min, uint8_t max, uint8_t value) {
    int step = (int(max) - int(min)) / 10;
    if (step <= 0) step = 1;
    uint8_t knobFill = 7;
    uint16_t idlePolls = 0;
    uint16_t buttons = 0;
    bool done = false;
    while (!done) {
        uint16_t previous = buttons;
        uint16_t px, py;
        GetMouseState(px, py, buttons);
        uint16_t key = ReadKey(false);
        // The waiting passes that went by in the polls' wait drew the knob as it was
        // shown: only their count is kept.
        for (uint16_t n = RetracesWaitedOut(); n > 0; --n)
            if (++idlePolls % 13 == 0) knobFill = knobFill == 7 ? 9 : 7;
        // The arrow keys act as left clicks on the arrow buttons.
        if (key == KeyLeft) {
            px = uint16_t(x + 1);
            py = uint16_t(y + 1);
            buttons = 1;
        } else if (key == KeyRight) {
            px = uint16_t(x + 129);
            py = uint16_t(y + 1);
            buttons = 1;
        }
        if (key == KeyEnter || key == KeyEscape) done = true;
        uint16_t p = KnobOffset(value, max);
        int mx = px, my = py, left = x, top = y;
        if (buttons != 0 && (mx < left || mx > left + 152 || my < top || my > top + 15)) done = true;

        if (buttons != 0 && top < my && my < top + 17) {
            if (left < mx && mx < left + 25) {
                DrawGlyphButton(x, y, GlyphArrowLeft, 7, 0x74, false, true);
                if (value > min) --value;
                if (buttons != previous) Delay(200);
                DrawSlider(x, y, value, max);
            } else if (left + 128 < mx && mx < left + 153) {
                DrawGlyphButton(uint16_t(x + 128), y, GlyphArrowRight, 7, 0x74, false, true);
                if (value < max) ++value;
                if (buttons != previous) Delay(200);
                DrawSlider(x, y, value, max);
            } else if (left + 28 < mx && mx < left + 28 + p) {
                value = value < min + step ? min : uint8_t(value - step);
                Delay(200);
                DrawSlider(x, y, value, max);
            } else if (left + p + 41 < mx && mx < left + 125) {
                value = value > max - step ? max : uint8_t(value + step);
                Delay(200);
                DrawSlider(x, y, value, max);
            }
        } else {
            // Waiting: the knob blinks between grey and light blue.
            WaitRetrace();
            PointerOn(false);
            DrawKnob(x, y, p, knobFill);
            PointerOn(true);
            bool toggled = ++idlePolls % 13 == 0;
            if (toggled) knobFill = knobFill == 7 ? 9 : 7;
            if (!done) NextChangeAtRetrace(toggled ? 1 : uint16_t(PassesToBlink(idlePolls) + 1));
        }
    }
    PointerOn(false);
    DrawKnob(x, y, KnobOffset(value, max), 7);
    PointerOn(true);
    return value;
}
