// The game's sounds as timer divisors and durations.
#include "game/play_sounds.h"

#include "devices/delay.h"
#include "devices/sound.h"
#include "base/random.h"

// Each sound is a series of Tone calls, each with a timer divisor and a duration, and nothing is
// kept between calls. A larger divisor gives a lower pitch, so loops that count up sweep
// downwards.
void SoundEat() {
    for (int k = 0; k < 2; ++k) Tone(uint16_t(100 * (Random(9) + 1) + 100), 2);
}

void SoundReady(uint8_t banner) {
    // Counting from 1001, this gives 100 tones for banner 0 or 1 and 300 for higher values.
    uint16_t last = banner < 2 ? 1100 : 1300;
    for (uint16_t d = 1001; d <= last; ++d) Tone(d, 1);
}

void SoundCaught() {
    for (uint16_t d = 0; d <= 9000; d += 1000) Tone(d, 30);
}

void SoundDying() {
    for (uint16_t d = 130; d >= 101; --d) Tone(d, 1);
}

void SoundLevelComplete() {
    for (uint16_t j = 1; j <= 300; ++j) Tone(uint16_t(5 * j + 100), 5);
}

void SoundGameOver() {
    struct Note { uint16_t divisor, ms; bool pauseAfter; };
    static const Note notes[] = {
        {2285, 400, true}, {2285, 100, true}, {2285, 200, true},
        {1813, 200, false}, {2285, 200, false}, {1813, 200, false}, {1525, 800, false},
    };
    for (const Note& n : notes) {
        Tone(n.divisor, n.ms);
        if (n.pauseAfter) Delay(5);
    }
}
