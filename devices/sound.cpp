// Speaker tones: timer channel 2 as a square wave, gated on for the tone's length.
#include "devices/sound.h"

#include "base/settings.h"
#include "devices/delay.h"
#include "platform/pc/speaker.h"

void Tone(uint16_t divisor, uint16_t ms) {
    if (Settings.Sound != 0) {
        SpeakerSetGate(true);
        SpeakerSetDivisor(divisor);
    }
    // Silent or not, the tone takes its time: the game's pace must not change with sound off.
    Delay(ms);
    SpeakerSetGate(false);
}
