// The speaker through an SDL audio device: 48 kHz mono, rendered a fixed time behind the
// clock so that every logged change is known before its samples are made.
#include "platform/sdl/sdl_host.h"
#include "platform/internal.h"

#include <atomic>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace {

// The render runs one device block and a margin behind the clock: every change of the
// window is logged before its samples are made, and with the block in flight the sound is
// heard about 30 ms after the program made it.
constexpr uint64_t LatencyMarginUs = 8000;
uint64_t LatencyUs = 30000;      // set when the device is opened

SDL_AudioDeviceID Device = 0;
SpeakerStream Stream;            // touched only by the audio thread
std::atomic<int> Gain{256};      // the volume, 256 the speaker's own level; 0 muted

void Fill(void*, Uint8* stream, int length) {
    auto* samples = reinterpret_cast<int16_t*>(stream);
    uint32_t count = uint32_t(length) / sizeof(int16_t);
    SpeakerStreamFill(Stream, samples, count, BackendNowUs(), LatencyUs);
    ApplyGain(samples, count, Gain.load());
}

// The host's sound libraries report every device they fail to find on stderr, which is
// the player's terminal; while they look, that goes nowhere.
struct QuietStderr {
    int saved = -1;
    QuietStderr() {
        std::fflush(stderr);
        int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (null < 0) return;
        saved = dup(STDERR_FILENO);
        if (saved >= 0) dup2(null, STDERR_FILENO);
        close(null);
    }
    ~QuietStderr() {
        if (saved < 0) return;
        std::fflush(stderr);
        dup2(saved, STDERR_FILENO);
        close(saved);
    }
};

} // namespace

void SdlAudioOpen() {
    // Without a sound device the speaker is silent; nothing is shown.
    SDL_AudioSpec want{}, have{};
    want.freq = int(SpeakerSampleRate);
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = 512;
    want.callback = Fill;
    {
        QuietStderr quiet;
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;
        Device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    }
    if (Device == 0) return;
    int rate = have.freq > 0 ? have.freq : int(SpeakerSampleRate);
    LatencyUs = uint64_t(have.samples) * 1000000u / uint64_t(rate) + LatencyMarginUs;
    SpeakerForgetRendered();
    SDL_PauseAudioDevice(Device, 0);
}

void SdlAudioSetQuiet(bool quiet) {
    if (Device == 0) return;
    if (!quiet) {
        SDL_LockAudioDevice(Device);
        Stream.started = false;   // back on the clock where it stood
        SDL_UnlockAudioDevice(Device);
    }
    SDL_PauseAudioDevice(Device, quiet ? 1 : 0);
}

void SdlAudioClose() {
    if (Device != 0) SDL_CloseAudioDevice(Device);
    Device = 0;
}

void SdlAudioSetVolume(int percent, bool mute) { Gain = mute ? 0 : VolumeGain(percent); }
