// The speaker's rendering: pitch, length and level of tones, silence, chunked renders.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "platform/internal.h"
#include "platform/speaker.h"
#include "platform/timer.h"

namespace {

// Plays a tone of divisor for ms milliseconds after a stretch of silence; returns the
// sample at which it began.
uint64_t PlayTone(uint16_t divisor, uint32_t ms) {
    SpeakerSetGate(false);
    TimerSleep(50);
    uint64_t start = BackendNowUs() * SpeakerSampleRate / 1000000;
    SpeakerSetGate(true);
    SpeakerSetDivisor(divisor);
    TimerSleep(ms);
    SpeakerSetGate(false);
    TimerSleep(50);
    return start;
}

std::vector<int16_t> Render(uint64_t first, uint32_t count) {
    std::vector<int16_t> out(count);
    SpeakerRender(out.data(), first, count);
    return out;
}

// Sign changes, ignoring the small ripple near zero.
int Crossings(const std::vector<int16_t>& s, size_t from, size_t to) {
    int sign = 0, n = 0;
    for (size_t i = from; i < to; ++i) {
        int now = s[i] > 1000 ? 1 : s[i] < -1000 ? -1 : 0;
        if (now != 0 && sign != 0 && now != sign) ++n;
        if (now != 0) sign = now;
    }
    return n;
}

} // namespace

TEST(Speaker, TonesKeepPitch) {
    struct Case { uint16_t divisor; uint32_t ms; double hz; } cases[] = {
        {1193, 200, 1000.15}, {4560, 400, 261.66}, {298, 100, 4003.97}, {0, 1000, 18.21},
    };
    for (const Case& c : cases) {
        uint64_t start = PlayTone(c.divisor, c.ms);
        uint32_t length = c.ms * SpeakerSampleRate / 1000;
        std::vector<int16_t> s = Render(start, length);
        // Two crossings a period; the first half-period starts from silence.
        double expected = 2 * c.hz * c.ms / 1000.0 - 1;
        EXPECT_NEAR(Crossings(s, 0, s.size()), expected, 2 + expected * 0.01) << "divisor " << c.divisor;
    }
}

TEST(Speaker, ShortTonesKeepLengthAndSilenceAround) {
    struct Case { uint32_t ms; } cases[] = {{1}, {2}, {5}};
    for (const Case& c : cases) {
        uint64_t start = PlayTone(1193, c.ms);
        const uint32_t margin = 960;
        uint32_t length = c.ms * SpeakerSampleRate / 1000;
        std::vector<int16_t> s = Render(start - margin, length + 2 * margin);
        int loud = 0;
        double outside = 0, inside = 0;
        for (size_t i = 0; i < s.size(); ++i) {
            int64_t at = int64_t(i) - margin;     // samples from the tone's start
            bool near = at >= -30 && at < int64_t(length) + 30;
            (near ? inside : outside) += double(s[i]) * s[i];
            if (std::abs(s[i]) > 2048) ++loud;
        }
        EXPECT_EQ(outside, 0.0) << c.ms << " ms";
        EXPECT_GT(inside, 0.0);
        // The flat tops of the wave fill the tone's length but for the edges' rise (about
        // three samples for each swing inside the tone).
        int swings = int(2 * c.ms - 1);
        EXPECT_GE(loud, int(length) - 3 * swings - 4) << c.ms << " ms";
        EXPECT_LE(loud, int(length) + 2) << c.ms << " ms";
        // A 1 kHz wave has one crossing a half-period (24 samples) inside the tone.
        EXPECT_NEAR(Crossings(s, 0, s.size()), 2.0 * c.ms - 1, 1) << c.ms << " ms";
    }
}

TEST(Speaker, LevelIsModerate) {
    uint64_t start = PlayTone(1193, 100);
    std::vector<int16_t> s = Render(start, 4800);
    int peak = 0;
    for (int16_t v : s) peak = std::max(peak, std::abs(int(v)));
    double dbfs = 20 * std::log10(peak / 32768.0);
    EXPECT_GT(dbfs, -21.0);
    EXPECT_LT(dbfs, -15.0);
}

TEST(Speaker, SilentWithoutGateOrAboveHearing) {
    // A divisor set with the gate off sounds nothing; a wave far above the cone's range
    // renders as its mean.
    SpeakerSetGate(false);
    TimerSleep(20);
    uint64_t start = BackendNowUs() * SpeakerSampleRate / 1000000;
    SpeakerSetDivisor(1193);
    TimerSleep(100);
    SpeakerSetDivisor(800);
    TimerSleep(100);
    uint64_t high = PlayTone(20, 100);
    for (int16_t v : Render(start, 9600)) ASSERT_EQ(v, 0);
    int peak = 0;
    for (int16_t v : Render(high + 100, 4600)) peak = std::max(peak, std::abs(int(v)));
    EXPECT_LT(peak, 100);
}

TEST(Speaker, ChunkedRenderMatchesWhole) {
    // The audio device asks for small blocks; their seams must not show.
    uint64_t start = PlayTone(1000, 30);
    PlayTone(3000, 7);
    const uint32_t total = 6000;
    std::vector<int16_t> whole = Render(start - 500, total);
    std::vector<int16_t> pieces;
    for (uint32_t done = 0; done < total;) {
        uint32_t n = std::min<uint32_t>(total - done, 37 + done % 500);
        std::vector<int16_t> part = Render(start - 500 + done, n);
        pieces.insert(pieces.end(), part.begin(), part.end());
        done += n;
    }
    EXPECT_EQ(pieces, whole);
}
