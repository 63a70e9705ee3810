// The first tone after a silence, on the window backend's sound device: how long after
// the program turned the speaker on its first sample is handed to the device (the device
// plays it after its own buffer, the same whether it was open or not). The device's
// callback is watched by standing in for SDL_OpenAudioDevice, which hands the backend's
// callback on inside one that notes the time each block leaves; the tone's first sample
// is placed within its block. SDL_AUDIODRIVER=dummy (the default here) keeps a device's
// pace without a sound card. Run it with SDL_VIDEODRIVER=dummy or under an X server.
// Usage: bludiste_tone_onset [SILENCE_SECONDS] [TIMES]   (default 10 s, 3 times)
#include "platform/backend.h"
#include "platform/internal.h"
#include "platform/pc/speaker.h"

#include <SDL.h>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

SDL_AudioCallback Inner = nullptr;
std::atomic<bool> Armed{false};
std::atomic<int64_t> HeardNs{0};   // when the armed tone's first sample left

int64_t NowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch()).count();
}

void Watch(void* data, Uint8* stream, int length) {
    Inner(data, stream, length);
    int64_t now = NowNs();
    if (!Armed) return;
    const int16_t* s = reinterpret_cast<const int16_t*>(stream);
    for (int i = 0; i < length / 2; ++i) {
        if (std::abs(s[i]) > 256) {
            HeardNs = now + int64_t(i) * 1000000000 / SpeakerSampleRate;
            Armed = false;
            return;
        }
    }
}

void SleepProgram(uint64_t us) { PlatformSleepUntilUs(PlatformNowUs() + us); }

}   // namespace

// The backend opens its device through this: the same device, its callback watched.
extern "C" SDL_AudioDeviceID SDL_OpenAudioDevice(const char* device, int capture, const SDL_AudioSpec* want,
                                                 SDL_AudioSpec* have, int changes) {
    using Open = SDL_AudioDeviceID (*)(const char*, int, const SDL_AudioSpec*, SDL_AudioSpec*, int);
    static Open real = reinterpret_cast<Open>(dlsym(RTLD_NEXT, "SDL_OpenAudioDevice"));
    SDL_AudioSpec format = *want;
    Inner = format.callback;
    format.callback = Watch;
    return real(device, capture, &format, have, changes);
}

int main(int argc, char** argv) {
    double silence = argc > 1 ? std::atof(argv[1]) : 10;
    int times = argc > 2 ? std::atoi(argv[2]) : 3;
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    BackendStart();
    SpeakerSetDivisor(1193);   // 1 kHz
    std::printf("tone_onset: %.0f s of silence, then a 1 kHz tone; its first sample handed to the device\n",
                silence);
    std::vector<double> delays;
    for (int i = 0; i < times; ++i) {
        SleepProgram(uint64_t(silence * 1e6));
        HeardNs = 0;
        Armed = true;
        int64_t on = NowNs();
        SpeakerSetGate(true);
        SleepProgram(200000);
        SpeakerSetGate(false);
        SleepProgram(300000);
        Armed = false;
        if (HeardNs == 0) {
            std::printf("  tone %d: not heard\n", i + 1);
            continue;
        }
        delays.push_back(double(HeardNs - on) / 1e6);
        std::printf("  tone %d: %.1f ms\n", i + 1, delays.back());
    }
    BackendStop();
    if (delays.empty()) return 1;
    std::sort(delays.begin(), delays.end());
    std::printf("tone_onset: median %.1f ms, worst %.1f ms\n", delays[delays.size() / 2], delays.back());
    return 0;
}
