// Sliders: the knob's place for every range, and the editing loop's steps, pauses,
// endings and blinking knob.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "display/font.h"
#include "base/texts.h"
#include "tests/widgets_support.h"
#include "widgets/sliders.h"

namespace {

// Tests the slider by its pixels and by what its editing loop returns. An editing test draws the
// slider, prepares keys or timed clicks and then calls EditSlider, which keeps control until a key
// or a click ends it; the result, and where it matters the elapsed virtual time and the screen,
// are checked afterwards. Positions are offsets from (SX, SY): the widget covers 152 x 16 pixels,
// with the track from 28 to 123 between the two arrows.
constexpr uint16_t SX = 200, SY = 150;   // the slider under test

void StartGround() {
    StartScreen();
    DescrambleTexts();
    PaintRect(0, 0, 639, 479, PatternColour);
}

// The knob's left edge: the first column of the track's interior whose middle row is
// white, the knob's light edge.
int KnobLeft(uint16_t x, uint16_t y) {
    // The scan leaves out the track's own edges at 28 and 123, as the right one is white too and
    // would be taken for a knob. The result is an offset from x, or -1 if no white is met.
    for (int col = x + 29; col <= x + 122; ++col)
        if (VgaPixel(col, y + 7) == 15) return col - x;
    return -1;
}

} // namespace

TEST(Sliders, KnobFromZeroToMax) {
    // The knob's left edge stands at 31 + 79 * value / max, rounded down: 3 of 6 gives 31 + 39 =
    // 70 and 1 of 3 gives 57. DrawSlider takes no minimum, so a slider edited from 1 to 3 has 57
    // as its leftmost place.
    struct Case { uint8_t value, max; int knobLeft; } cases[] = {
        {0, 6, 31}, {6, 6, 110}, {0, 50, 31}, {50, 50, 110}, {3, 6, 70}, {25, 50, 70}, {1, 3, 57}, {49, 50, 108},
    };
    for (const Case& c : cases) {
        StartGround();
        DrawSlider(SX, SY, c.value, c.max);
        std::string what = std::to_string(c.value) + " of " + std::to_string(c.max);
        EXPECT_EQ(KnobLeft(SX, SY), c.knobLeft) << what;
        // A raised block of 11 x 12 pixels on the sunken track.
        EXPECT_EQ(VgaPixel(SX + c.knobLeft, SY + 2), 15) << what;
        EXPECT_EQ(VgaPixel(SX + c.knobLeft + 10, SY + 13), 8) << what;
        EXPECT_EQ(VgaPixel(SX + c.knobLeft + 5, SY + 7), 7) << what;
        EXPECT_EQ(VgaPixel(SX + 28, SY + 15), 15) << what << ": the track's dark-over-light bevel";
        EXPECT_EQ(VgaPixel(SX + 123, SY), 15) << what;
        EXPECT_EQ(VgaPixel(SX, SY), 15) << what << ": the left arrow raised";
        EXPECT_EQ(VgaPixel(SX + 151, SY + 15), 8) << what << ": the right arrow raised";
        EXPECT_EQ(VgaPixel(SX + 152, SY + 8), PatternColour(SX + 152, SY + 8)) << what << ": nothing right of it";
    }
}

TEST(Sliders, EditingStepsPausesAndEndings) {
    // A click on the track moves the value by a tenth of the 50 and stops at the limits: 20
    // becomes 25, but 48 becomes 50 and 3 becomes 0. A step is followed by a pause of about 200 ms
    // even when the limit keeps the value unchanged, so Right at 6 of 6 and then Enter still take
    // that long.
    struct Case {
        const char* what;
        uint8_t min, max, start;
        std::function<void(InputTimeline&)> input;
        uint8_t result;
        uint64_t minMs, maxMs;   // how long the editing took in virtual time
    } cases[] = {
        {"click right of the knob near the top", 0, 50, 48,
         [](InputTimeline& t) { ClickAt(t, 0, SX + 120, SY + 8); t.At(400, [] { HeadlessPushKey(KeyWordEnter); }); }, 50, 400, 500},
        {"click left of the knob near the bottom", 0, 50, 3,
         [](InputTimeline& t) { ClickAt(t, 0, SX + 30, SY + 8); t.At(400, [] { HeadlessPushKey(KeyWordEnter); }); }, 0, 400, 500},
        {"click on the track steps a tenth", 0, 50, 20,
         [](InputTimeline& t) { ClickAt(t, 0, SX + 110, SY + 4); t.At(400, [] { HeadlessPushKey(KeyWordEnter); }); }, 25, 400, 500},
        {"Right at the top still pauses", 0, 6, 6,
         [](InputTimeline&) { HeadlessPushKey(KeyWordRight); HeadlessPushKey(KeyWordEnter); }, 6, 200, 260},
        {"arrow keys step by one", 0, 6, 2,
         [](InputTimeline&) {
             HeadlessPushKey(KeyWordRight); HeadlessPushKey(KeyWordRight); HeadlessPushKey(KeyWordLeft);
             HeadlessPushKey(KeyWordEnter);
         }, 3, 200, 300},   // only the first press is new: the keys follow each other
        {"Left at the bottom of 1 to 3", 1, 3, 1,
         [](InputTimeline&) { HeadlessPushKey(KeyWordLeft); HeadlessPushKey(KeyWordEnter); }, 1, 200, 260},
        {"Escape keeps the change", 0, 50, 10,
         [](InputTimeline&) { HeadlessPushKey(KeyWordRight); HeadlessPushKey(KeyWordEscape); }, 11, 200, 260},
        {"Escape at once", 0, 50, 10, [](InputTimeline&) { HeadlessPushKey(KeyWordEscape); }, 10, 0, 40},
        {"a click outside ends it", 0, 50, 20,
         [](InputTimeline& t) { HeadlessPushKey(KeyWordRight); ClickAt(t, 500, SX + 200, SY + 8); }, 21, 500, 560},
        {"a click just below ends it", 0, 50, 20, [](InputTimeline& t) { ClickAt(t, 100, SX + 60, SY + 16); }, 20, 100, 160},
        {"a click on the knob does nothing", 0, 50, 25,
         [](InputTimeline& t) { ClickAt(t, 0, SX + 75, SY + 8); t.At(300, [] { HeadlessPushKey(KeyWordEnter); }); }, 25, 300, 360},
    };
    for (const Case& c : cases) {
        StartGround();
        DrawSlider(SX, SY, c.start, c.max);
        Screen before = TakeScreen();
        InputTimeline t;
        c.input(t);
        t.Install();
        uint8_t result = EditSlider(SX, SY, c.min, c.max, c.start);
        uint64_t ms = t.ElapsedMs();
        // A click that ends the editing does so before its release is due, so the button is let go
        // here.
        HeadlessMouseButtons(0);
        EXPECT_EQ(result, c.result) << c.what;
        EXPECT_GE(ms, c.minMs) << c.what;
        EXPECT_LE(ms, c.maxMs) << c.what;
        // Nothing outside the slider changed; inside it shows the value, the knob grey.
        Screen after = TakeScreen();
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 640; ++x)
                if (x < SX || x > SX + 151 || y < SY || y > SY + 15) {
                    ASSERT_EQ(after.at(x, y), before.at(x, y)) << c.what << " at (" << x << ", " << y << ")";
                }
        DrawSlider(SX, SY, result, c.max);
        EXPECT_EQ(CountDifferences(TakeScreen(), after), 0) << c.what;
    }
}

TEST(Sliders, HeldArrowRepeatsOnlyAfterItsPause) {
    // Released at 150 ms, the arrow has stepped only once, from 30 to 29. Held for 400 ms it must
    // have made at least three steps, yet not have reached 0, where the lower limit would hide how
    // many there were.
    struct Case { uint64_t holdMs; int lowest, highest; } cases[] = {{150, 29, 29}, {400, 1, 27}};
    for (const Case& c : cases) {
        StartGround();
        DrawSlider(SX, SY, 30, 50);
        InputTimeline t;
        ClickAt(t, 0, SX + 5, SY + 5, c.holdMs);
        t.At(c.holdMs + 100, [] { HeadlessPushKey(KeyWordEnter); });
        t.Install();
        int result = EditSlider(SX, SY, 0, 50, 30);
        EXPECT_GE(result, c.lowest) << "held " << c.holdMs << " ms";
        EXPECT_LE(result, c.highest) << "held " << c.holdMs << " ms";
    }
}

TEST(Sliders, KnobBlinksWhileWaiting) {
    StartGround();
    DrawSlider(SX, SY, 3, 6);
    std::vector<uint8_t> fills;
    InputTimeline t;
    // Samples every 20 ms but keeps only changes of colour, so the list shows their order and not
    // how long each lasted.
    for (int ms = 20; ms < 2000; ms += 20)
        t.At(uint64_t(ms), [&] {
            // 3 of 6 puts the knob's left edge at 70, so column 75 is the middle of its 11.
            uint8_t v = VgaPixel(SX + 75, SY + 7);
            if (fills.empty() || fills.back() != v) fills.push_back(v);
        });
    t.At(2000, [] { HeadlessPushKey(KeyWordEnter); });
    t.Install();
    EXPECT_EQ(EditSlider(SX, SY, 0, 6, 3), 3);
    ASSERT_GE(fills.size(), 4u) << "grey, light blue, grey, light blue ...";
    for (size_t i = 0; i < fills.size(); ++i) EXPECT_EQ(fills[i], i % 2 ? 9 : 7) << "change " << i;
    EXPECT_EQ(VgaPixel(SX + 75, SY + 7), 7) << "grey again when the editing ends";
}

// Held on an arrow, a slider steps once, pauses, then steps once a displayed frame: its
// redraw waits for the retrace and nothing else holds the poll up.
TEST(Sliders, HeldArrowStepsOnceAFrameAfterThePause) {
    StartGround();
    DrawSlider(SX, SY, 0, 255);
    InputTimeline t;
    ClickAt(t, 0, SX + 135, SY + 5, 1200);
    t.At(1300, [] { HeadlessPushKey(KeyWordEnter); });
    t.Install();
    int result = EditSlider(SX, SY, 0, 255, 0);
    // One step at the press, then a step for each of the ~1000 ms / 16.68 frames after it.
    EXPECT_GE(result, 58);
    EXPECT_LE(result, 62);
}
