// The retrace on its 59.94 Hz frame clock, the timer and wall clock of the headless
// backend, DOS output into the text screen, and the end of a run by a window close.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/headless/headless.h"
#include "platform/internal.h"
#include "platform/pc/observe.h"
#include "platform/pc/timer.h"
#include "platform/pc/vga.h"

namespace {

// One frame in microseconds: 1000000 / 59.94 is 16683.35, cut to a whole number. The tests take
// frames to start at multiples of this on the headless clock.
constexpr uint64_t Frame = 16683;

// The fixture clears the hooks but does not set the clock back, so the tests measure from
// HeadlessNowUs() at their own start and not from 0.
class PlatformClock : public ::testing::Test {
protected:
    void SetUp() override {
        // A hook left set could still refer to the locals of a test that has returned.
        HeadlessSetTimeHook(nullptr);
        HeadlessSetIdleHook(nullptr);
    }
};

// The start of the next frame after now.
uint64_t NextFrame() { return (HeadlessNowUs() / Frame + 1) * Frame; }

} // namespace

TEST_F(PlatformClock, RetracePollingLandsAtTheNextFrameUnlessInAnUnusedRetrace) {
    // offset is the time since a frame start. The window is 64 us long: at 63 a poll still finds
    // the retrace and leaves the clock alone, at 64 it has to move on to the next frame.
    struct Case { uint64_t offset; bool waits; } cases[] = {
        {0, false}, {10, false}, {63, false}, {64, true}, {100, true}, {8000, true}, {16682, true}};
    for (const Case& c : cases) {
        // NextFrame() lies strictly after now, so a case does not begin in the retrace that the
        // case before it polled.
        uint64_t base = NextFrame();
        BackendSleepUntilUs(base + c.offset);
        EXPECT_TRUE(VgaInRetrace());
        // The poll itself moves the clock. From offset 100 it lands on base + Frame, 16583 us
        // later.
        EXPECT_EQ(HeadlessNowUs(), c.waits ? base + Frame : base + c.offset) << c.offset;
        EXPECT_EQ(HeadlessNowUs() % Frame < 64, true);
    }
}

// One retrace serves one colour write: a poll after the write has to go on to the next frame,
// while polls without a write between them stay where they are.
TEST_F(PlatformClock, AColourWriteInARetraceUsesItUp) {
    uint64_t base = NextFrame();
    BackendSleepUntilUs(base + 10);
    DacSetRegister(1, 10, 20, 30);       // shown at this retrace
    VgaInRetrace();
    EXPECT_EQ(HeadlessNowUs(), base + Frame);
    VgaInRetrace();                      // nothing written: still the same retrace
    EXPECT_EQ(HeadlessNowUs(), base + Frame);

    // A write between retraces is shown at the next one, which stays usable.
    BackendSleepUntilUs(base + Frame + 500);
    // 500 us into the frame is past the 64 us window, so this write uses up no retrace. The next
    // poll lands at base + 2 * Frame, and so does the one after it.
    DacSetRegister(1, 1, 2, 3);
    VgaInRetrace();
    EXPECT_EQ(HeadlessNowUs(), base + 2 * Frame);
    VgaInRetrace();
    EXPECT_EQ(HeadlessNowUs(), base + 2 * Frame);
}

TEST_F(PlatformClock, AFadeMakesOnePassAFrame) {
    // Starting 3000 us into a frame makes the first poll below move to a frame start, whose
    // retrace is then unused.
    BackendSleepUntilUs(NextFrame() + 3000);
    uint8_t working[48];
    VgaInRetrace();
    uint64_t first = HeadlessNowUs();
    // Reading the DAC does not use up the retrace, which is why pass 0 still finds it at the same
    // time as first.
    DacGetBlock(1, 16, working);
    std::vector<uint64_t> passes;
    // The order is poll, then write. The write at the end of a pass uses up its retrace, so the
    // poll of the next pass moves the clock by one whole Frame.
    for (int pass = 0; pass < 6; ++pass) {
        // The test against 2 comes before the subtraction, so a component of 1 goes to 0 and does
        // not wrap round to 255.
        for (uint8_t& c : working) c = uint8_t(c > 2 ? c - 2 : 0);
        VgaInRetrace();
        DacSetBlock(1, 16, working);
        passes.push_back(HeadlessNowUs());
    }
    EXPECT_EQ(passes[0], first);   // the fade's first wait found the retrace
    for (size_t i = 1; i < passes.size(); ++i) EXPECT_EQ(passes[i] - passes[i - 1], Frame);
}

TEST_F(PlatformClock, SleepsAdvanceTheClockExactly) {
    uint64_t start = HeadlessNowUs();
    uint32_t ms = TimerMilliseconds();
    // Nothing else moves the headless clock here, so the differences can be compared for equality,
    // without a tolerance.
    TimerSleep(250);
    EXPECT_EQ(HeadlessNowUs() - start, 250000u);
    EXPECT_EQ(TimerMilliseconds() - ms, 250u);
    TimerSleep(0);
    EXPECT_EQ(HeadlessNowUs() - start, 250000u);
}

TEST_F(PlatformClock, SleepsStopAtTheRunnersEventsOnTheWay) {
    uint64_t start = HeadlessNowUs();
    std::vector<uint64_t> seen;
    // Two events at the same time must give one stop, not two.
    std::vector<uint64_t> events = {start + 3000, start + 3000, start + 7500};
    size_t next = 0;
    // The hook is told the time now and answers with the time of the next event. It steps past the
    // events already due, so the pair at start + 3000 goes in one call.
    HeadlessSetTimeHook([&](uint64_t now) -> uint64_t {
        seen.push_back(now);
        while (next < events.size() && events[next] <= now) ++next;
        // UINT64_MAX means that no event is left, so the sleep runs on to its own end.
        return next < events.size() ? events[next] : UINT64_MAX;
    });
    // This calls the hook at start, which gives the first entry in seen and makes the event at
    // start + 3000 known before the sleep begins.
    BackendPump();
    TimerSleep(10);
    EXPECT_EQ(seen, (std::vector<uint64_t>{start, start + 3000, start + 7500, start + 10000}));
    // The hook holds references to seen, events and next, so it must go before they do.
    HeadlessSetTimeHook(nullptr);
}

TEST_F(PlatformClock, SpeakerRecordingCoversTheWholeRunAt48KHz) {
    TimerSleep(1234);
    std::string pcm;
    HeadlessRenderSpeaker(pcm);
    // Two bytes a sample, for the time since the clock began and not just this sleep. Multiplying
    // first matters, since 48000 / 1000000 is 0 in whole numbers. The sleep alone adds 59232
    // samples.
    EXPECT_EQ(pcm.size(), 2 * (HeadlessNowUs() * 48000 / 1000000));
}

TEST_F(PlatformClock, WallClockRunsOnFromWhereItWasSet) {
    struct Case {
        int year, month, day, hour, minute, second;
        // Milliseconds slept after the clock is set. In the last case 7261234 ms is 2 h 1 min
        // 1.234 s, so 22:00:00 becomes 00:01:01 with 23 hundredths, the rest cut off.
        uint32_t ms;
        int y, mo, d, h, mi, s, cs;
    } cases[] = {
        {2026, 1, 1, 12, 0, 0, 0, 2026, 1, 1, 12, 0, 0, 0},
        {2026, 2, 28, 23, 59, 59, 1500, 2026, 3, 1, 0, 0, 0, 50},
        {2028, 2, 28, 23, 59, 59, 1000, 2028, 2, 29, 0, 0, 0, 0},
        {2100, 2, 28, 23, 59, 59, 1000, 2100, 3, 1, 0, 0, 0, 0},
        {2026, 12, 31, 23, 59, 59, 1010, 2027, 1, 1, 0, 0, 0, 1},
        {1999, 12, 31, 22, 0, 0, 7200000 + 61234, 2000, 1, 1, 0, 1, 1, 23},
    };
    for (const Case& c : cases) {
        HeadlessSetWallClock(c.year, c.month, c.day, c.hour, c.minute, c.second);
        TimerSleep(c.ms);
        int y, mo, d, h, mi, s, cs;
        BackendWallClock(y, mo, d, h, mi, s, cs);
        EXPECT_EQ((std::vector<int>{y, mo, d, h, mi, s, cs}),
                  (std::vector<int>{c.y, c.mo, c.d, c.h, c.mi, c.s, c.cs}))
            << c.year << "-" << c.month << "-" << c.day << " + " << c.ms << " ms";
    }
}

TEST_F(PlatformClock, TicksCountFromMidnightAt18Point2Hertz) {
    // The counts fit 18.2065 ticks a second with the fraction dropped: 50 ms is 0.91 and gives 0,
    // 60 ms is 1.09 and gives 1, an hour is 65543.4. A plain 18.2 would give 65520 for the hour.
    struct Case { int hour, minute, second; uint32_t ms, ticks; } cases[] = {
        {0, 0, 0, 0, 0},
        {0, 0, 0, 50, 0},
        {0, 0, 0, 60, 1},
        {0, 0, 1, 0, 18},
        {1, 0, 0, 0, 65543},
        {12, 0, 0, 0, 786520},
        {23, 59, 59, 990, 1573041},
        {23, 59, 59, 1000, 0},     // a new day starts again at 0
    };
    for (const Case& c : cases) {
        HeadlessSetWallClock(2026, 5, 5, c.hour, c.minute, c.second);
        TimerSleep(c.ms);
        EXPECT_EQ(TimerTicks(), c.ticks) << c.hour << ":" << c.minute << ":" << c.second << " + " << c.ms;
    }
}

namespace {
// Trailing blanks are cut, so an untouched row compares equal to "", and blanks printed at the end
// of a row go unseen.
std::string TextRow(int row) {
    std::string s;
    for (int c = 0; c < 80; ++c) s += char(TextScreenCharacter(row, c));
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}
} // namespace

TEST_F(PlatformClock, DosOutputWritesAtTheCursor) {
    struct Case {
        std::string text;
        std::vector<std::string> rows;   // rows 0, 1, 2
        // Where the cursor must stand after the text. It catches what the rows cannot show, such
        // as the tab going to column 8, so that b lands there and the cursor at 9.
        int row, column;
    } cases[] = {
        {"Ahoj", {"Ahoj", "", ""}, 0, 4},
        {"ab\r\ncd", {"ab", "cd", ""}, 1, 2},
        {"abc\rX", {"Xbc", "", ""}, 0, 1},
        {"a\nb", {"a", " b", ""}, 1, 2},            // a line feed alone keeps the column
        {"a\tb", {"a       b", "", ""}, 0, 9},
        {"ab\bX", {"aX", "", ""}, 0, 2},
        {"\xC5\xBElu\xC5\xA5", {"\x91lu\x9F", "", ""}, 0, 4},   // žluť in the code page
        {"\xE2\x82\xAC!", {"?!", "", ""}, 0, 2},                // a character it lacks
        {std::string(85, 'x'), {std::string(80, 'x'), "xxxxx", ""}, 1, 5},
    };
    for (const Case& c : cases) {
        // Setting the mode blanks the cells and puts the cursor at 0, 0, so the cases do not
        // depend on each other.
        VgaSetMode(0x03);
        BackendPrintText(c.text);
        for (int r = 0; r < 3; ++r) EXPECT_EQ(TextRow(r), c.rows[size_t(r)]) << c.text << " row " << r;
        int row, column;
        TextScreenCursor(row, column);
        EXPECT_EQ(row, c.row) << c.text;
        EXPECT_EQ(column, c.column) << c.text;
    }
}

TEST_F(PlatformClock, DosOutputScrollsAtTheBottom) {
    VgaSetMode(0x03);
    for (int i = 0; i < 26; ++i) BackendPrintText("line " + std::to_string(i) + "\r\n");
    EXPECT_EQ(TextRow(0), "line 2");
    EXPECT_EQ(TextRow(23), "line 25");
    EXPECT_EQ(TextRow(24), "");
    int row, column;
    TextScreenCursor(row, column);
    EXPECT_EQ(row, 24);
    EXPECT_EQ(column, 0);
}

namespace {
// The count is printed as well as kept, because the handler runs in the death test's child
// process, where the parent can see only stderr and the exit status.
int HandlerRuns = 0;
void CountingHandler() {
    ++HandlerRuns;
    std::fprintf(stderr, "handler %d\n", HandlerRuns);
    HeadlessQuit();          // a second close while the first runs is ignored
    TimerSleep(20);          // the handler may still wait (a fade-out, a delay)
}
void PrintStatus(int status) { std::fprintf(stderr, "exit hook %d\n", status); }
} // namespace

// The pattern is anchored at both ends, so a second run of the handler or of the exit hook would
// add a line and fail the match.
TEST(PlatformWindowCloseDeathTest, RunsTheHandlerOnceThenStopsWithTheStatus) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            BackendSetCloseHandler(CountingHandler);
            HeadlessSetExitHook(PrintStatus);
            HeadlessQuit();
        },
        ::testing::ExitedWithCode(3), "^handler 1\nexit hook 3\n$");
}

TEST(PlatformWindowCloseDeathTest, AProgramThatEndsItselfStopsWithStatusZero) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The hook gets 0 from BackendStop(), while the process status 9 comes from std::exit(). The
    // two are independent.
    EXPECT_EXIT(
        {
            HeadlessSetExitHook(PrintStatus);
            BackendStop();
            BackendStop();   // the exit hook runs once
            std::exit(9);
        },
        ::testing::ExitedWithCode(9), "^exit hook 0\n$");
}
