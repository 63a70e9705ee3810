// The mouse driver's counter, position and absence; the keyboard BIOS buffer; the
// throttling of polls that find nothing, on the headless backend's virtual clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/headless/headless.h"
#include "platform/internal.h"
#include "platform/pc/bios_keyboard.h"
#include "platform/pc/mouse_driver.h"
#include "platform/pc/observe.h"
#include "platform/pc/timer.h"
#include "platform/pc/vga.h"

namespace {

class PlatformInput : public ::testing::Test {
protected:
    void SetUp() override {
        HeadlessSetTimeHook(nullptr);
        HeadlessSetIdleHook(nullptr);
        while (KeyWaiting()) KeyRead();
        MouseSetDriverPresent(true);
        VgaSetMode(0x12);
    }
    void TearDown() override {
        HeadlessSetTimeHook(nullptr);
        HeadlessSetIdleHook(nullptr);
        MouseSetDriverPresent(true);
    }
};

} // namespace

TEST_F(PlatformInput, ShowAndHideRequestsNest) {
    struct Case { std::string requests; int counter; bool shown; } cases[] = {
        {"", -1, false},
        {"S", 0, true},
        {"SS", 0, true},          // a show never raises the counter above 0
        {"SSH", -1, false},
        {"HHS", -2, false},       // two hides and one show stay hidden
        {"HHSSS", 0, true},
        {"SHSHS", 0, true},
        {"SHHSHS", -1, false},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(MouseReset(), 0xFFFF);
        for (char r : c.requests) r == 'S' ? MouseShow() : MouseHide();
        EXPECT_EQ(MouseCounter(), c.counter) << c.requests;
        EXPECT_EQ(HeadlessPointerShown(), c.shown) << c.requests;
    }
}

TEST_F(PlatformInput, ResetCentresThePointerAndHidesIt) {
    MouseReset();
    MouseShow();
    HeadlessMouseMove(10, 20);
    EXPECT_EQ(MouseReset(), 0xFFFF);
    int x, y;
    MousePosition(x, y);
    EXPECT_EQ(x, 320);
    EXPECT_EQ(y, 240);
    EXPECT_EQ(MouseCounter(), -1);
    uint16_t sx, sy, buttons;
    MouseGetState(sx, sy, buttons);
    EXPECT_EQ(sx, 320);
    EXPECT_EQ(sy, 240);
}

TEST_F(PlatformInput, PositionsAreClampedToTheScreen) {
    MouseReset();
    struct Case { int hostX, hostY; uint16_t x, y; } cases[] = {
        {0, 0, 0, 0}, {639, 479, 639, 479}, {-5, 900, 0, 479}, {700, -1, 639, 0}, {100, 200, 100, 200}};
    for (const Case& c : cases) {
        HeadlessMouseMove(c.hostX, c.hostY);
        uint16_t x, y, buttons;
        MouseGetState(x, y, buttons);
        EXPECT_EQ(x, c.x) << c.hostX << "," << c.hostY;
        EXPECT_EQ(y, c.y) << c.hostX << "," << c.hostY;
    }
    MouseSetPosition(1000, 65535);
    uint16_t x, y, buttons;
    MouseGetState(x, y, buttons);
    EXPECT_EQ(x, 639);
    EXPECT_EQ(y, 479);
}

TEST_F(PlatformInput, ButtonsReportLeftRightMiddleBits) {
    MouseReset();
    for (uint16_t mask : {1, 2, 4, 5, 0}) {
        TimerSleep(100);   // past the last press's hand's click
        HeadlessMouseButtons(mask);
        uint16_t x, y, buttons;
        MouseGetState(x, y, buttons);
        EXPECT_EQ(buttons, mask);
    }
}

// The driver shows every press for a hand's click (100 ms of emulated time) however short
// the host's was, and otherwise the host's state: a click the program does not read
// within that time (it was in a pause) is never seen.
TEST_F(PlatformInput, APressIsShownForAHandsClickAndOtherwiseTheHostsState) {
    // host: button masks at their moment; reads: the mask a read at that moment reports.
    struct Step {
        uint32_t ms;
        int host;
        uint16_t read;
    };
    struct Case {
        const char* what;
        std::vector<Step> steps;
    } cases[] = {
        {"a 0 ms click", {{0, 1, 0}, {0, 0, 0}, {0, -1, 1}, {99, -1, 1}, {100, -1, 0}}},
        {"a held press", {{0, 1, 0}, {150, -1, 1}, {299, -1, 1}, {300, 0, 0}, {300, -1, 0}}},
        {"two 20 ms clicks 40 ms apart are one press",
         {{0, 1, 0},
          {20, 0, 0},
          {60, 1, 0},
          {80, 0, 0},
          {70, -1, 1},
          {99, -1, 1},
          {100, -1, 0},
          {150, -1, 0}}},
        {"a second click after the first one's time",
         {{0, 1, 0},
          {20, 0, 0},
          {120, -1, 0},
          {150, 1, 0},
          {170, 0, 0},
          {160, -1, 1},
          {249, -1, 1},
          {250, -1, 0}}},
        {"a second press held on",
         {{0, 1, 0}, {20, 0, 0}, {60, 1, 0}, {200, -1, 1}, {400, 0, 0}, {400, -1, 0}}},
        {"the right button during the left",
         {{0, 1, 0}, {10, 3, 0}, {20, 1, 0}, {30, 0, 0}, {40, -1, 3}, {105, -1, 2}, {110, -1, 0}}},
        {"a click within a pause", {{0, 1, 0}, {20, 0, 0}, {150, -1, 0}}},
        {"the middle button", {{0, 4, 0}, {0, 0, 0}, {50, -1, 4}, {100, -1, 0}}},
    };
    for (Case& c : cases) {
        MouseReset();
        HeadlessMouseButtons(0);
        TimerSleep(1000);
        const uint64_t start = HeadlessNowUs();
        std::stable_sort(c.steps.begin(), c.steps.end(),
                         [](const Step& a, const Step& b) { return a.ms < b.ms; });
        for (const Step& step : c.steps) {
            if (HeadlessNowUs() < start + step.ms * 1000ull)
                TimerSleep(uint32_t((start + step.ms * 1000ull - HeadlessNowUs()) / 1000));
            ASSERT_EQ(HeadlessNowUs(), start + step.ms * 1000ull) << c.what;
            if (step.host >= 0) {
                HeadlessMouseButtons(uint16_t(step.host));
                continue;
            }
            uint16_t x, y, buttons;
            MouseGetState(x, y, buttons);
            EXPECT_EQ(buttons, step.read) << c.what << " at " << step.ms << " ms";
        }
    }
    // A press kept down by its hand's click alone is reported where it was pressed; one
    // the host holds, where the pointer is.
    MouseReset();
    TimerSleep(1000);
    HeadlessMouseMove(10, 20);
    HeadlessMouseButtons(1);
    HeadlessMouseButtons(0);
    HeadlessMouseMove(50, 60);
    uint16_t x, y, buttons;
    MouseGetState(x, y, buttons);
    EXPECT_EQ(x, 10);
    EXPECT_EQ(y, 20);
    EXPECT_EQ(buttons, 1);
    TimerSleep(100);
    MouseGetState(x, y, buttons);
    EXPECT_EQ(x, 50);
    EXPECT_EQ(y, 60);
    EXPECT_EQ(buttons, 0);
    HeadlessMouseButtons(1);
    HeadlessMouseMove(70, 80);
    MouseGetState(x, y, buttons);
    EXPECT_EQ(x, 70);
    EXPECT_EQ(y, 80);
    EXPECT_EQ(buttons, 1);
    HeadlessMouseButtons(0);
}

TEST_F(PlatformInput, ThePointerIsDrawnOnlyWhileTheHostPointerIsOverTheWindow) {
    uint8_t dac[256 * 3];
    for (int i = 0; i < 256 * 3; ++i) dac[i] = uint8_t(i % 64);
    DacSetBlock(0, 256, dac);
    MouseReset();
    MouseShow();
    HeadlessMouseMove(100, 100);
    std::vector<uint32_t> plain(640 * 480), with(640 * 480);
    ComposeFrame(plain.data(), false);
    ComposeFrame(with.data(), true);
    EXPECT_NE(with, plain);
    MouseHostInside(false);
    EXPECT_TRUE(VgaTakeDirty()) << "the picture must be shown again without it";
    ComposeFrame(with.data(), true);
    EXPECT_EQ(with, plain);
    MouseHostInside(true);
    EXPECT_TRUE(VgaTakeDirty());
    ComposeFrame(with.data(), true);
    EXPECT_NE(with, plain);
}

TEST_F(PlatformInput, WithoutADriverEverythingReadsZeroAndDoesNothing) {
    MouseSetDriverPresent(false);
    EXPECT_EQ(MouseReset(), 0);
    HeadlessMouseMove(100, 100);
    HeadlessMouseButtons(1);
    MouseShow();
    MouseSetPosition(50, 50);
    uint16_t x = 1, y = 1, buttons = 1;
    MouseGetState(x, y, buttons);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    EXPECT_EQ(buttons, 0);
    EXPECT_FALSE(HeadlessPointerShown());
    HeadlessMouseButtons(0);
}

TEST_F(PlatformInput, AFullKeyBufferDropsFurtherKeys) {
    for (uint16_t k = 1; k <= 20; ++k) HeadlessPushKey(uint16_t(0x1E00 + k));
    for (uint16_t k = 1; k <= 16; ++k) {
        ASSERT_TRUE(KeyWaiting());
        EXPECT_EQ(KeyRead(), 0x1E00 + k);
    }
    EXPECT_FALSE(KeyWaiting());
    // The buffer takes keys again once read.
    HeadlessPushKey(0x011B);
    EXPECT_TRUE(KeyWaiting());
    EXPECT_EQ(KeyRead(), 0x011B);
}

TEST_F(PlatformInput, KeyReadWaitsUntilAKeyArrives) {
    uint64_t start = HeadlessNowUs();
    uint64_t due = start + 37000;
    HeadlessSetTimeHook([due](uint64_t now) -> uint64_t {
        if (now < due) return due;
        HeadlessPushKey(0x1C0D);
        return UINT64_MAX;
    });
    EXPECT_EQ(KeyRead(), 0x1C0D);
    EXPECT_EQ(HeadlessNowUs(), due);
}

// Polls by pattern: S sleeps 1 ms, K asks for a key, M reads the mouse, m moves it. From
// the second poll in a row that finds nothing without a sleep between, a poll sleeps to
// the start of the next retrace: one wake-up a displayed frame at most.
TEST_F(PlatformInput, IdlePollsSleepToTheNextRetraceFromTheSecondOneWithoutASleep) {
    constexpr uint64_t FrameUs = 16683;
    struct Case { std::string pass; int passes; int waits; } cases[] = {
        {"SK", 100, 0},          // the delay-and-poll of WaitKey keeps its pace
        {"K", 1000, 999},        // a busy menu sleeps a frame a poll
        {"SMK", 100, 100},
        {"SKK", 10, 10},
        {"MMMM", 10, 39},
        {"mMK", 50, 0},          // a moving pointer is news every time
    };
    MouseReset();
    for (const Case& c : cases) {
        uint16_t x, y, buttons;
        MouseGetState(x, y, buttons);   // the position is known, so later reads find no change
        TimerSleep(1);                  // and the first poll after a sleep never waits
        uint64_t start = HeadlessNowUs(), slept = 0;
        int waits = 0;
        for (int i = 0; i < c.passes; ++i)
            for (char op : c.pass) {
                uint64_t before = HeadlessNowUs();
                if (op == 'S') {
                    TimerSleep(1);
                    slept += 1000;
                    continue;
                }
                if (op == 'K') EXPECT_FALSE(KeyWaiting());
                else if (op == 'm') HeadlessMouseMove(100 + i % 2, 100);
                else MouseGetState(x, y, buttons);
                uint64_t after = HeadlessNowUs();
                if (after == before) continue;
                ++waits;
                EXPECT_EQ(after % FrameUs, 0u) << c.pass << ": a wait ends at a retrace";
                EXPECT_LE(after - before, FrameUs) << c.pass;
            }
        EXPECT_EQ(waits, c.waits) << c.pass;
        if (c.waits == 0) {
            EXPECT_EQ(HeadlessNowUs() - start, slept) << c.pass;
        }
    }
}

TEST_F(PlatformInput, AnIdleWaitEndsWhenInputArrives) {
    TimerSleep(1);
    uint64_t due = HeadlessNowUs() + 2000;
    HeadlessSetTimeHook([due](uint64_t now) -> uint64_t {
        if (now < due) return due;
        HeadlessPushKey(0x3920);
        return UINT64_MAX;
    });
    EXPECT_FALSE(KeyWaiting());
    EXPECT_TRUE(KeyWaiting());     // throttled, but only until the key came
    EXPECT_EQ(HeadlessNowUs(), due);
    EXPECT_EQ(KeyRead(), 0x3920);
}

TEST_F(PlatformInput, TheIdleHookSeesEveryThrottledPoll) {
    int idle = 0;
    HeadlessSetIdleHook([&idle] { ++idle; });
    TimerSleep(1);
    for (int i = 0; i < 10; ++i) KeyWaiting();
    EXPECT_EQ(idle, 9);
}
