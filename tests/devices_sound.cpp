// Speaker tones and delays: a tone takes its time whether sound is on or off, and is
// silent when it is off.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "devices/delay.h"
#include "devices/sound.h"
#include "platform/headless/headless.h"
#include "base/settings.h"

namespace {
// Whether any sample of the speaker from byte offset `from` on is not silent.
bool SoundedSince(size_t from) {
    std::string pcm;
    HeadlessRenderSpeaker(pcm);
    for (size_t i = from; i + 1 < pcm.size(); i += 2) {
        int16_t s = int16_t(uint8_t(pcm[i]) | (uint8_t(pcm[i + 1]) << 8));
        if (s > 200 || s < -200) return true;
    }
    return false;
}
size_t SpeakerBytes() {
    std::string pcm;
    HeadlessRenderSpeaker(pcm);
    return pcm.size();
}
} // namespace

TEST(Tone, TakesItsTimeAndSoundsOnlyWithSoundOn) {
    HeadlessSetTimeHook(nullptr);
    CalibrateDelay();
    struct Case { uint8_t sound; uint16_t ms; bool heard; } cases[] = {{0, 50, false}, {1, 50, true}, {0, 3, false}, {1, 2, true}};
    for (const Case& c : cases) {
        Settings.Sound = c.sound;
        Delay(20);   // the last tone's tail rendered before this one starts
        size_t before = SpeakerBytes();
        uint64_t start = HeadlessNowUs();
        Tone(1193, c.ms);   // 1 kHz
        uint64_t took = (HeadlessNowUs() - start) / 1000;
        EXPECT_GE(took, c.ms);
        EXPECT_LT(took, uint64_t(c.ms + 5));
        Delay(20);
        EXPECT_EQ(SoundedSince(before), c.heard) << int(c.sound) << " " << c.ms;
    }
    Settings.Sound = 1;
}

TEST(Delay, WaitsItsMilliseconds) {
    HeadlessSetTimeHook(nullptr);
    for (uint16_t ms : {1, 7, 200, 1200}) {
        uint64_t start = HeadlessNowUs();
        Delay(ms);
        EXPECT_EQ((HeadlessNowUs() - start) / 1000, ms);
    }
}
