// The speaker through an SDL audio device: 48 kHz mono, rendered a fixed time behind the
// clock so that every logged change is known before its samples are made. The device is
// open only while the speaker sounds and a moment after: an open device (even a paused
// one) wakes its thread for every block of silence, and the sound system's own thread
// looks for new devices as long as it runs.
#include "platform/sdl/sdl_host.h"
#include "platform/internal.h"

#include <algorithm>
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

// Silent this long (after the last samples are out), the device is closed.
constexpr uint64_t SilenceBeforeCloseUs = 1000000;

SDL_AudioDeviceID Device = 0;
bool Allowed = false;         // between SdlAudioOpen and SdlAudioClose
bool Muted = false;           // SdlAudioSetQuiet
bool Unavailable = false;     // the host has no sound device: not asked again
SpeakerStream Stream;         // touched only by the audio thread, and before it starts
uint64_t OpenedForUs = 0;     // the start of the sound the device was opened for
bool FromOpenedFor = false;   // the next block is the first since the open
std::atomic<int> Gain{256};   // the volume, 256 the speaker's own level; 0 muted

void Fill(void*, Uint8* stream, int length) {
    auto* samples = reinterpret_cast<int16_t*>(stream);
    uint32_t count = uint32_t(length) / sizeof(int16_t);
    uint64_t now = SdlHostClockUs();
    // The first block after an open takes the sound from its start, however long the
    // device took to open; the stream's drift correction takes the delay back.
    if (FromOpenedFor) {
        FromOpenedFor = false;
        now = std::min(now, OpenedForUs + LatencyUs);
    }
    SpeakerStreamFill(Stream, samples, count, now, LatencyUs);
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

// Opens the device for a sound that starts at startUs.
void OpenDevice(uint64_t startUs) {
    // Without a sound device the speaker is silent; nothing is shown.
    SDL_AudioSpec want{}, have{};
    want.freq = int(SpeakerSampleRate);
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = 512;
    want.callback = Fill;
    {
        QuietStderr quiet;
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            Unavailable = true;
            return;
        }
        Device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    }
    if (Device == 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        Unavailable = true;
        return;
    }
    int rate = have.freq > 0 ? have.freq : int(SpeakerSampleRate);
    LatencyUs = uint64_t(have.samples) * 1000000u / uint64_t(rate) + LatencyMarginUs;
    SpeakerForgetRendered();
    Stream = SpeakerStream{};
    OpenedForUs = startUs;
    FromOpenedFor = true;
    if (!Muted) SDL_PauseAudioDevice(Device, 0);
}

void CloseDevice() {
    if (Device == 0) return;
    SDL_CloseAudioDevice(Device);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    Device = 0;
}

}   // namespace

void SdlAudioOpen() { Allowed = true; }

// The device is wanted while the speaker sounds, unless quiet; it goes a second after the
// last sound (or at once when quiet: a paused device still wakes its thread).
uint64_t SdlAudioCloseDueUs() {
    uint64_t since = 0;
    if (Device == 0) return UINT64_MAX;
    if (Muted) return 0;
    if (SpeakerSounding(since)) return UINT64_MAX;
    return since + LatencyUs + SilenceBeforeCloseUs;
}

void SdlAudioFollowSpeaker(uint64_t nowUs) {
    if (!Allowed || Unavailable) return;
    uint64_t since = 0;
    if (Device == 0) {
        if (!Muted && SpeakerSounding(since)) OpenDevice(since);
    } else if (nowUs >= SdlAudioCloseDueUs()) {
        CloseDevice();
    }
}

void SdlAudioSetQuiet(bool quiet) {
    Muted = quiet;
    if (Device == 0) return;
    if (!quiet) {
        SDL_LockAudioDevice(Device);
        Stream.started = false;   // back on the clock where it stood
        SDL_UnlockAudioDevice(Device);
    }
    SDL_PauseAudioDevice(Device, quiet ? 1 : 0);
}

void SdlAudioClose() {
    Allowed = false;
    CloseDevice();
}

void SdlAudioSetVolume(int percent, bool mute) { Gain = mute ? 0 : VolumeGain(percent); }
