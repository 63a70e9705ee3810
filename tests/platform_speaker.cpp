// The speaker's rendering: pitch, length and level of tones, silence, chunked renders;
// the loudness and purity of the game's tones; the stream a sound device plays, whose
// clock drifts from ours, without a seam.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <numbers>
#include <vector>

#include "base/settings.h"
#include "game/play_sounds.h"
#include "platform/internal.h"
#include "platform/pc/speaker.h"
#include "platform/pc/timer.h"
#include "tests/speaker_support.h"

namespace {

std::vector<int16_t> Render(uint64_t first, uint32_t count) {
    std::vector<int16_t> out(count);
    SpeakerRender(out.data(), first, count);
    return out;
}

double Rms(const std::vector<int16_t>& s) {
    double sum = 0;
    for (int16_t v : s) sum += double(v) * v;
    return std::sqrt(sum / double(s.size()));
}

// The amplitude of the component at hz (a single-bin DFT over whole samples).
double Amplitude(const std::vector<int16_t>& s, double hz) {
    double re = 0, im = 0, w = 2 * std::numbers::pi * hz / SpeakerSampleRate;
    for (size_t i = 0; i < s.size(); ++i) {
        // A Hann window keeps a strong component from spilling into the others.
        double hann = 0.5 - 0.5 * std::cos(2 * std::numbers::pi * double(i) / double(s.size()));
        re += s[i] * hann * std::cos(w * double(i));
        im += s[i] * hann * std::sin(w * double(i));
    }
    return std::sqrt(re * re + im * im);
}

// The largest difference between neighbouring samples.
int LargestStep(const std::vector<int16_t>& s) {
    int largest = 0;
    for (size_t i = 1; i < s.size(); ++i) largest = std::max(largest, std::abs(s[i] - s[i - 1]));
    return largest;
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

TEST(Speaker, EveryGameToneIsWithinTenDecibelsOfOneKilohertz) {
    // The divisors of every sound the game makes: eating, the ready banners, being caught,
    // dying, the level-complete sweep and the game-over tune.
    std::vector<uint16_t> divisors = {1525, 1813, 2285, 0};
    for (int d = 200; d <= 1000; d += 100) divisors.push_back(uint16_t(d));
    for (int d = 1001; d <= 1300; ++d) divisors.push_back(uint16_t(d));
    for (int d = 1000; d <= 9000; d += 1000) divisors.push_back(uint16_t(d));
    for (int d = 101; d <= 130; ++d) divisors.push_back(uint16_t(d));
    for (int d = 105; d <= 1600; d += 5) divisors.push_back(uint16_t(d));
    uint64_t reference = PlayTone(1193, 40);
    double referenceRms = Rms(Render(reference + 96, 1728));
    for (uint16_t d : divisors) {
        uint64_t start = PlayTone(d, 40);
        double db = 20 * std::log10(Rms(Render(start + 96, 1728)) / referenceRms);
        EXPECT_GT(db, -10.0) << "divisor " << d;
        EXPECT_LT(db, 10.0) << "divisor " << d;
    }
}

TEST(Speaker, HighTonesAreFreeOfAliasing) {
    // A square wave's odd harmonics lie above half the sample rate; rendered carelessly
    // they fold back below it as tones of their own.
    for (uint16_t divisor : {101, 130, 200}) {
        const double hz = 1193182.0 / divisor;
        uint64_t start = PlayTone(divisor, 300);
        std::vector<int16_t> s = Render(start + 480, 9600);
        double fundamental = Amplitude(s, hz);
        for (int n = 3; n <= 15; n += 2) {
            double folded = std::fmod(n * hz, double(SpeakerSampleRate));
            if (folded > SpeakerSampleRate / 2.0) folded = SpeakerSampleRate - folded;
            if (n * hz < SpeakerSampleRate / 2.0) continue;     // a true harmonic, not a fold
            double db = 20 * std::log10(Amplitude(s, folded) / fundamental);
            EXPECT_LT(db, -60.0) << "divisor " << divisor << ", harmonic " << n << " at " << folded << " Hz";
        }
    }
}

namespace {

// A sound device whose clock runs drift faster than ours (negative: slower), asking for
// blocks of 512 samples two at a time, as devices do, heard 30 ms after they are asked for.
std::vector<int16_t> StreamAsDevice(uint64_t fromUs, double seconds, double drift) {
    const uint32_t block = 512;
    const uint64_t latency = 30000;
    const double deviceRate = SpeakerSampleRate * (1 + drift);   // device samples an our second
    SpeakerStream stream;
    std::vector<int16_t> out;
    std::vector<int16_t> part(block);
    for (size_t b = 0; double(b * block) < seconds * deviceRate; ++b) {
        size_t asked = b - b % 2;
        uint64_t now = fromUs + latency + uint64_t(double(asked * block) / deviceRate * 1e6);
        SpeakerStreamFill(stream, part.data(), block, now, latency);
        out.insert(out.end(), part.begin(), part.end());
    }
    return out;
}

// The largest neighbour difference of a lone full swing, the band-limited step itself.
int StepSize() {
    uint64_t start = PlayTone(0, 100);      // 18 Hz: one edge, then a long flat top
    return LargestStep(Render(start - 100, 400));
}

} // namespace

TEST(Speaker, TheGamesSoundsStreamWithoutAJumpOfTheirOwn) {
    // Every jump between neighbouring samples of the stream is one the band-limited sound
    // itself makes: no larger than in the same sound rendered without seams or drift (a
    // lone step's rise at the least; the game's tones of some kHz rise faster, twice as
    // fast at 6 kHz). A repeated or dropped sample on an edge would jump by up to a
    // whole swing.
    struct Case { const char* name; void (*play)(); } cases[] = {
        {"eating", [] { SoundEat(); TimerSleep(37); SoundEat(); }},
        {"ready", [] { SoundReady(0); SoundReady(2); }},
        {"caught", SoundCaught},
        {"dying", SoundDying},
        {"level complete", SoundLevelComplete},
        {"game over", SoundGameOver},
    };
    Settings.Sound = 1;
    const int step = StepSize();
    ASSERT_GT(step, 1000);
    for (const Case& c : cases) {
        SpeakerSetGate(false);
        TimerSleep(100);
        uint64_t from = BackendNowUs();
        c.play();
        TimerSleep(100);
        uint64_t first = from * SpeakerSampleRate / 1000000;
        uint32_t count = uint32_t((BackendNowUs() - from) * SpeakerSampleRate / 1000000);
        std::vector<int16_t> seamless = Render(first, count);
        int own = std::max(step, LargestStep(seamless));
        for (double drift : {0.0, 4e-4, -4e-4, 1.5e-3}) {
            std::vector<int16_t> s = StreamAsDevice(from, double(count) / SpeakerSampleRate, drift);
            // Sampled a touch earlier or later than the seamless render, a wave peaks a touch
            // differently: 5 % of leeway.
            EXPECT_LE(LargestStep(s), own + own / 20) << c.name << ", drift " << drift;
            double energy = Rms(s) * Rms(s) * double(s.size()), whole = Rms(seamless) * Rms(seamless) * count;
            EXPECT_NEAR(energy, whole, whole * 0.02) << c.name << ", all of it, drift " << drift;
        }
    }
}

TEST(Speaker, AStreamThatDriftsNeitherRepeatsNorDropsSamples) {
    // A steady 1 kHz tone through a device running 0.05 % fast or slow for ten seconds:
    // a sample repeated or dropped anywhere would move one crossing by a whole sample.
    uint64_t from = BackendNowUs();
    PlayTone(1193, 10000);
    for (double drift : {5e-4, -5e-4}) {
        std::vector<int16_t> s = StreamAsDevice(from, 10.0, drift);
        std::vector<double> crossings;
        for (size_t i = 1; i < s.size(); ++i)
            if ((s[i - 1] < 0) != (s[i] < 0) && std::abs(s[i] - s[i - 1]) > 1000)
                crossings.push_back(double(i - 1) + double(s[i - 1]) / double(s[i - 1] - s[i]));
        ASSERT_GT(crossings.size(), 19000u) << "drift " << drift;
        const double half = 1193.0 / 1193182.0 * SpeakerSampleRate / 2;   // 23.99 samples
        double worst = 0;
        for (size_t i = 1; i < crossings.size(); ++i)
            worst = std::max(worst, std::fabs(crossings[i] - crossings[i - 1] - half));
        EXPECT_LT(worst, 0.2) << "drift " << drift;
    }
}
