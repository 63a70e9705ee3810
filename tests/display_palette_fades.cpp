// Fades one pass a frame, the target palette's save slot, direct colour changes, and
// the screen transitions and splash screens built on the fades.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "display/palette.h"
#include "tests/widgets_support.h"

namespace {

constexpr uint64_t FrameUs = 16683;   // 59.94 frames a second

// Keeps the target palette as the test found it.
struct PaletteGuard {
    uint8_t saved[48];
    PaletteGuard() { std::memcpy(saved, TargetPalette, 48); }
    ~PaletteGuard() { std::memcpy(TargetPalette, saved, 48); }
};

void SetAllRegisters(uint8_t v) {
    uint8_t block[48];
    std::memset(block, v, 48);
    DacSetBlock(1, 16, block);
}

// Starts a little after a retrace, so that the first wait of a fade sleeps to the next one.
void ToMidFrame() {
    WaitRetrace();
    TimerSleep(2);
}

uint8_t Register(int reg, int component) { return DacRegisters()[3 * reg + component]; }

} // namespace

TEST(Palette, FadesOnePassPerFrame) {
    std::vector<int> down63, up63;
    for (int v = 63; v > 0; v -= 2) down63.push_back(v);
    down63.push_back(0);
    for (int v = 0; v < 63; v += 2) up63.push_back(v);
    up63.push_back(63);
    struct Case {
        const char* what;
        uint8_t start, direction;
        int reg, component;         // the register watched
        std::vector<int> values;    // its values, one per shown frame
        uint64_t frames;            // from the start to the end of the fade
    } cases[] = {
        {"white to black", 63, 0, 16, 0, down63, 33},
        {"black to white", 0, 1, 16, 2, up63, 33},
        {"already black", 0, 0, 5, 1, {0}, 1},
        {"above the target drops at once", 63, 1, 1, 0, {63, 0}, 2},
    };
    for (const Case& c : cases) {
        StartScreen();
        SetAllRegisters(c.start);
        ToMidFrame();
        std::vector<int> seen;
        auto watch = [&] {
            int v = Register(c.reg, c.component);
            if (seen.empty() || seen.back() != v) seen.push_back(v);
        };
        HeadlessSetTimeHook([&](uint64_t) {
            watch();
            return UINT64_MAX;
        });
        uint64_t start = HeadlessNowUs();
        FadePalette(FadeDirection(c.direction));
        HeadlessSetTimeHook(nullptr);
        watch();
        EXPECT_EQ(seen, c.values) << c.what;
        EXPECT_EQ(HeadlessNowUs() / FrameUs - start / FrameUs, c.frames) << c.what;
        EXPECT_EQ(HeadlessNowUs() % FrameUs, 0u) << c.what << ": the last write is at a retrace";
    }
}

TEST(Palette, FadeInReachesTheTargetFromWhateverIsShown) {
    PaletteGuard guard;
    StartScreen();
    FadePalette(FadeToTarget);
    EXPECT_EQ(std::memcmp(DacRegisters() + 3, TargetPalette, 48), 0);
    // Already there: one pass, one frame.
    ToMidFrame();
    uint64_t start = HeadlessNowUs();
    FadePalette(FadeToTarget);
    EXPECT_EQ(HeadlessNowUs() / FrameUs - start / FrameUs, 1u);
    // A colour changed at once is where the next fade-in starts from: blue 40 up to its
    // 48 in four passes and a last one.
    SetDacColour(2, 16, 16, 40);
    ToMidFrame();
    start = HeadlessNowUs();
    FadePalette(FadeToTarget);
    EXPECT_EQ(HeadlessNowUs() / FrameUs - start / FrameUs, 5u);
    EXPECT_EQ(std::memcmp(DacRegisters() + 3, TargetPalette, 48), 0);
    // The border register is never touched.
    EXPECT_EQ(Register(0, 0), 0);
    EXPECT_EQ(Register(0, 1), 0);
    EXPECT_EQ(Register(0, 2), 0);
}

TEST(Palette, EntrySaveSlotKeepsTheLatestPreviousValue) {
    PaletteGuard guard;
    struct Step { uint8_t index, r, g, b, restore; uint8_t expect[3]; } steps[] = {
        {5, 24, 32, 0, 0, {24, 32, 0}},     // the main menu's olive
        {5, 0, 0, 0, 1, {48, 16, 48}},      // magenta again
        {5, 29, 32, 51, 0, {29, 32, 51}},
        {5, 0, 36, 36, 0, {0, 36, 36}},     // a second save overwrites the slot
        {5, 9, 9, 9, 1, {29, 32, 51}},
    };
    StartScreen();
    for (const Step& s : steps) {
        SetPaletteEntry(s.index, s.r, s.g, s.b, s.restore);
        EXPECT_EQ(TargetPalette[3 * s.index + 0], s.expect[0]);
        EXPECT_EQ(TargetPalette[3 * s.index + 1], s.expect[1]);
        EXPECT_EQ(TargetPalette[3 * s.index + 2], s.expect[2]);
    }
    // Nothing shows until the next fade-in.
    EXPECT_EQ(Register(6, 0), 0);
    FadePalette(FadeToTarget);
    EXPECT_EQ(Register(6, 0), 29);
    EXPECT_EQ(Register(6, 2), 51);
}

TEST(Palette, DacColourOfRegisterOneIsPixelZero) {
    PaletteGuard guard;
    StartScreen();
    SetDacColour(1, 10, 20, 30);
    std::vector<uint32_t> rgb(640 * 480);
    ComposeFrame(rgb.data(), false);
    auto widen = [](uint32_t v) { return (v << 2) | (v >> 4); };
    EXPECT_EQ(rgb[0], widen(10) << 16 | widen(20) << 8 | widen(30));
    EXPECT_EQ(TargetPalette[0], 0);   // the target is not changed
}

TEST(Palette, ScreenTransitions) {
    PaletteGuard guard;
    struct Case { bool mouse; uint8_t show; bool pointerAfter; } cases[] = {
        {true, 1, true}, {false, 1, false}, {true, 0, false}, {false, 0, false},
    };
    for (const Case& c : cases) {
        StartScreen(c.mouse);
        PaintRect(0, 0, 639, 479, PatternColour);
        PaintRect(0, 480, 79, 500, [](int, int) { return uint8_t(6); });
        if (c.show == 0) {
            FadePalette(FadeToTarget);
            SetPointerVisible(true);
        }
        ScreenTransition(ScreenChange(c.show));
        std::string what = std::string(c.mouse ? "mouse, " : "no mouse, ") + (c.show ? "show" : "hide");
        EXPECT_EQ(HeadlessPointerShown(), c.pointerAfter) << what;
        EXPECT_EQ(PointerVisible, c.pointerAfter) << what;
        uint8_t black[48] = {};
        EXPECT_EQ(std::memcmp(DacRegisters() + 3, c.show ? TargetPalette : black, 48), 0) << what;
        Screen s = TakeScreen();
        int lit = 0;
        for (uint8_t v : s.pixels) lit += v != 0;
        if (c.show) {
            EXPECT_GT(lit, 0) << what;
        } else {
            EXPECT_EQ(lit, 0) << what << ": the screen is cleared";
        }
        EXPECT_EQ(PixelAt(10, 490), 6) << what << ": the hidden rows are kept";
    }
    StartScreen();   // the mouse back for whatever runs next
}

TEST(Palette, SplashHoldsUntilAKeyOrItsTime) {
    PaletteGuard guard;
    struct Case { int keyAtMs; uint64_t minMs, maxMs; } cases[] = {
        {-1, 7000, 7000 + 2 * 34 * 17},   // two fades of 33 frames around the wait
        {1500, 1500, 1500 + 34 * 17},
    };
    for (const Case& c : cases) {
        StartScreen();
        PaintRect(100, 100, 300, 200, [](int, int) { return uint8_t(14); });
        bool shownMidway = false;
        InputTimeline t;
        t.At(1000, [&] { shownMidway = std::memcmp(DacRegisters() + 3, TargetPalette, 48) == 0; });
        if (c.keyAtMs >= 0) t.At(uint64_t(c.keyAtMs), [] { HeadlessPushKey(KeyWordSpace); });
        t.Install();
        ShowSplash(7000);
        uint64_t ms = t.ElapsedMs();
        EXPECT_TRUE(shownMidway) << "key at " << c.keyAtMs;
        EXPECT_GE(ms, c.minMs) << "key at " << c.keyAtMs;
        EXPECT_LE(ms, c.maxMs) << "key at " << c.keyAtMs;
        EXPECT_EQ(VgaPixel(200, 150), 0) << "cleared";
        uint8_t black[48] = {};
        EXPECT_EQ(std::memcmp(DacRegisters() + 3, black, 48), 0);
        EXPECT_FALSE(KeyWaiting()) << "the key is consumed";
    }
}
