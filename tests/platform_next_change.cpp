// Animated screens that say when they change next: with the idle waits run to that
// change (as a window's are), the knob's blink and the line editor's cursor are drawn at
// the same frames, input is taken at the same moment and the counts are the same as with
// a wait every frame (the runner's way), for a fraction of the wake-ups.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "base/texts.h"
#include "devices/keyboard.h"
#include "display/planar.h"
#include "records/line_editor.h"
#include "tests/widgets_support.h"
#include "widgets/sliders.h"

namespace {

// What a run showed and did: the pictures sampled at the input's moments, how it ended
// and when, and how many idle waits it took.
struct Outcome {
    std::vector<uint64_t> samples;
    std::string result;
    uint64_t endMs = 0;
    uint32_t passes = 0;
    uint32_t idleWaits = 0;
    uint32_t waitsBeforeInput = 0;
};

// A checksum of the rectangle's pixels.
uint64_t Picture(int x1, int y1, int x2, int y2) {
    uint64_t h = 1469598103934665603ull;
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x) h = (h ^ VgaPixel(x, y)) * 1099511628211ull;
    return h;
}

class NextChange : public ::testing::Test {
protected:
    void TearDown() override {
        HeadlessSetWaitsToNextChange(false);
        HeadlessSetIdleHook(nullptr);
        HeadlessSetTimeHook(nullptr);
    }
};

// Runs body with the idle waits a frame long or to the next change, counting them.
void Measure(bool toNextChange, Outcome& run, const std::function<void()>& body) {
    HeadlessSetWaitsToNextChange(toNextChange);
    HeadlessSetIdleHook([&run] { ++run.idleWaits; });
    body();
    HeadlessSetIdleHook(nullptr);
    HeadlessSetWaitsToNextChange(false);
}

constexpr uint16_t SX = 200, SY = 150;           // the slider
constexpr uint16_t FieldX = 100, FieldY = 200;   // the line editor's field

uint64_t KnobPicture() { return Picture(SX, SY, SX + 152, SY + 15); }
uint64_t FieldPicture() { return Picture(FieldX - 8, FieldY, FieldX + 8 * 12 + 2, FieldY + 14); }

// A screen drawn on a painted ground waits, takes an input at atMs and Enter endMs later;
// the picture is sampled at both moments and at the end.
Outcome ScreenRun(bool toNextChange, uint64_t atMs, uint64_t enterMs, uint64_t (*picture)(),
                  const std::function<void()>& input, const std::function<std::string()>& screen) {
    Outcome run;
    Measure(toNextChange, run, [&] {
        StartScreen();
        DescrambleTexts();
        PaintScreen();
        HeadlessMouseMove(600, 400);
        InputTimeline t;
        t.At(atMs, [&] {
            run.waitsBeforeInput = run.idleWaits;
            run.samples.push_back(picture());
            input();
        });
        t.At(atMs + enterMs, [&] {
            run.samples.push_back(picture());
            HeadlessPushKey(KeyWordEnter);
        });
        WaitRetrace();   // both runs start at the same moment of a frame
        t.Install();
        run.result = screen();
        run.endMs = t.ElapsedMs();
        run.samples.push_back(picture());
    });
    return run;
}

Outcome SliderRun(bool toNextChange, uint64_t atMs, const std::function<void()>& input) {
    return ScreenRun(toNextChange, atMs, 700, KnobPicture, input, [] {
        DrawSlider(SX, SY, 3, 6);
        return std::to_string(EditSlider(SX, SY, 0, 6, 3));
    });
}

Outcome LineRun(bool toNextChange, uint64_t atMs, const std::function<void()>& input) {
    return ScreenRun(toNextChange, atMs, 600, FieldPicture, input, [] {
        uint8_t reason = 0;
        std::string text = EditLine(FieldX, FieldY, "abc", 12, 0, 0, false, true, reason);
        return text + "/" + std::to_string(reason);
    });
}

void ExpectSame(const Outcome& frameLong, const Outcome& toChange, const std::string& what) {
    EXPECT_EQ(toChange.samples, frameLong.samples) << what << ": the picture at the input's moments";
    EXPECT_EQ(toChange.result, frameLong.result) << what;
    EXPECT_EQ(toChange.endMs, frameLong.endMs) << what << ": the input taken at the same moment";
}

}   // namespace

// A loop that polls, waits for the retrace and counts its passes, told each pass that
// its next change is `every` passes on: a key ends the long wait at the pass the single
// waits would have found it in, at the same time, the passes counted the same.
TEST_F(NextChange, ALongWaitEndsOnInputAtTheSinglePassesFrame) {
    for (uint16_t every : {1, 5, 13}) {
        for (uint64_t keyUs :
             {1000ull, 16683ull * 7 + 30, 16683ull * 7 + 64, 16683ull * 20 + 9000, 250000ull}) {
            Outcome runs[2];
            for (int stretched = 0; stretched < 2; ++stretched) {
                Outcome& run = runs[stretched];
                Measure(stretched == 1, run, [&] {
                    StartScreen();
                    uint16_t x, y, buttons;
                    GetMouseState(x, y, buttons);
                    WaitRetrace();
                    TimerSleep(1);   // the polls start afresh
                    uint64_t start = HeadlessNowUs();
                    HeadlessSetTimeHook([&, start](uint64_t now) -> uint64_t {
                        if (now >= start + keyUs) {
                            HeadlessPushKey(KeyWordSpace);
                            HeadlessSetTimeHook(nullptr);
                            return UINT64_MAX;
                        }
                        return start + keyUs;
                    });
                    for (;;) {
                        GetMouseState(x, y, buttons);
                        uint16_t key = ReadKey(false);
                        run.passes += RetracesWaitedOut();
                        if (key != 0) break;
                        WaitRetrace();
                        ++run.passes;
                        NextChangeAtRetrace(uint16_t(every - run.passes % every));
                    }
                    run.endMs = HeadlessNowUs() - start;
                });
            }
            std::string what = "every " + std::to_string(every) + ", key at " + std::to_string(keyUs) + " us";
            EXPECT_EQ(runs[1].passes, runs[0].passes) << what;
            EXPECT_EQ(runs[1].endMs, runs[0].endMs) << what;
            EXPECT_GE(runs[0].idleWaits, runs[0].passes) << what << ": a frame-long wait every pass";
            EXPECT_LE(runs[1].idleWaits, runs[0].passes / every + 3) << what << ": one wait a change";
        }
    }
}

// Each input at moments all over the blink's cycle, on the slider (its knob changes every
// 13 frames) and in the line editor (its cursor every 16).
TEST_F(NextChange, AnimatedScreensShowAndTakeInputAsWithAWaitEveryFrame) {
    using Screen = Outcome (*)(bool, uint64_t, const std::function<void()>&);
    struct Case {
        const char* what;
        Screen screen;
        std::function<void()> input;
    } cases[] = {
        {"slider: the right arrow key", SliderRun, [] { HeadlessPushKey(KeyWordRight); }},
        {"slider: a key it does not use", SliderRun, [] { HeadlessPushKey(KeyWordSpace); }},
        {"slider: Escape", SliderRun, [] { HeadlessPushKey(KeyWordEscape); }},
        {"slider: a click on the left arrow", SliderRun,
         [] {
             HeadlessMouseMove(SX + 5, SY + 5);
             HeadlessMouseButtons(1);
         }},
        {"slider: the pointer moved", SliderRun, [] { HeadlessMouseMove(SX + 60, SY + 40); }},
        {"line: a letter", LineRun, [] { HeadlessPushKey(0x2D78); }},
        {"line: End", LineRun, [] { HeadlessPushKey(0x4F00); }},
        {"line: a click in the field", LineRun,
         [] {
             HeadlessMouseMove(FieldX + 20, FieldY + 5);
             HeadlessMouseButtons(1);
         }},
        {"line: a click outside", LineRun,
         [] {
             HeadlessMouseMove(FieldX + 20, FieldY + 100);
             HeadlessMouseButtons(1);
         }},
    };
    for (const Case& c : cases) {
        for (uint64_t atMs : {90, 217, 271, 433, 533, 651, 800, 1000, 1111, 1234}) {
            std::string what = std::string(c.what) + " at " + std::to_string(atMs) + " ms";
            Outcome frameLong = c.screen(false, atMs, c.input);
            HeadlessMouseButtons(0);
            Outcome toChange = c.screen(true, atMs, c.input);
            HeadlessMouseButtons(0);
            ExpectSame(frameLong, toChange, what);
            // Until the input, one wait a change instead of one a frame.
            if (atMs >= 400) { EXPECT_LT(toChange.waitsBeforeInput * 5, frameLong.waitsBeforeInput) << what; }
        }
    }
}

// A picture shown until a key or its time (a title, a banner) sleeps through in one step
// where the host allows it: it ends at the key, or at its time, within the millisecond
// that the steps of one millisecond would have taken.
TEST_F(NextChange, APictureShownUntilAKeyOrItsTimeSleepsThrough) {
    for (uint64_t keyUs : {300000ull, 716500ull, 1199900ull, 5000000ull}) {
        Outcome runs[2];
        for (int inOne = 0; inOne < 2; ++inOne) {
            Outcome& run = runs[inOne];
            Measure(inOne == 1, run, [&] {
                StartScreen();
                TimerSleep(1);
                uint64_t start = HeadlessNowUs(), polls = InputPollCount();
                HeadlessSetTimeHook([&, start](uint64_t now) -> uint64_t {
                    if (now < start + keyUs) return start + keyUs;
                    HeadlessPushKey(KeyWordSpace);
                    HeadlessSetTimeHook(nullptr);
                    return UINT64_MAX;
                });
                WaitKey(1200);
                run.endMs = HeadlessNowUs() - start;   // in microseconds here
                run.passes = uint32_t(InputPollCount() - polls);
                HeadlessSetTimeHook(nullptr);
            });
        }
        std::string what = "key at " + std::to_string(keyUs) + " us";
        uint64_t expected = std::min<uint64_t>(keyUs, 1200000);
        EXPECT_GE(runs[0].endMs, expected) << what;
        EXPECT_LT(runs[0].endMs, expected + 1000) << what << ": a millisecond's steps";
        EXPECT_GE(runs[1].endMs, expected) << what;
        EXPECT_LE(runs[1].endMs, runs[0].endMs) << what;
        EXPECT_GE(runs[0].passes, expected / 1000) << what << ": a look at the keyboard a millisecond";
        EXPECT_LE(runs[1].passes, 3u) << what << ": one look after the sleep";
    }
}
