// The speaker through the page's Web Audio: rendered up to the clock and queued to play a
// fixed time later, so that every logged change is known before its samples are made.
#include "platform/internal.h"
#include "platform/web/web_host.h"

#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

// A sample made at time t plays at t + Latency: enough for the longest stretch between two
// yields (a displayed frame, or a slice of a long sleep) and the audio clock's steps.
constexpr double LatencySamples = 30.0 * SpeakerSampleRate / 1000;
// Renders wait until this much is due, unless the program is about to yield.
constexpr int64_t MinChunk = SpeakerSampleRate / 200;         // 5 ms
constexpr int64_t MaxChunk = SpeakerSampleRate / 10;          // 100 ms
// The queue's length drifts as the audio clock and the page's clock differ; the drift,
// averaged over some thirty queues, is taken back a few samples at a time (mostly within
// silence or a wave's flat tops, so nothing is heard). Larger, it is put right at once.
constexpr double SlewFromSamples = 48;
constexpr int64_t SlewStepSamples = 4;
constexpr double ResyncSamples = 960;

bool Running = false;
int64_t NextSample = 0;       // the next sample to render, on the program's clock
double AverageDrift = 0;
bool LastWasSilent = true;
std::vector<int16_t> Buffer;

int64_t SampleAt(uint64_t us) { return int64_t(us * SpeakerSampleRate / 1000000); }

bool Silent(const int16_t* s, size_t n) {
    for (size_t i = 0; i < n; ++i)
        if (s[i] != 0) return false;
    return true;
}

} // namespace

bool WebAudioPlaying() { return Running && !LastWasSilent; }

void WebAudioPump(bool beforeYield) {
    double ahead = bludiste_page_audio_ahead();
    if (ahead < 0) return;                    // no sound until the first key or click
    int64_t now = SampleAt(BackendNowUs());
    if (!Running) {
        Running = true;
        NextSample = now - int64_t(LatencySamples);
        SpeakerForgetRendered();
    }
    int64_t count = now - NextSample;
    if (count < (beforeYield ? 1 : MinChunk)) return;
    // Where the first sample belongs: Latency after it was made, from the audio clock's now.
    double wanted = LatencySamples - double(count);
    double at = -1;                           // right after what is queued
    if (ahead <= 0) {
        // Nothing queued (the start, silence, or the page was held up): start afresh,
        // dropping what is already too late.
        if (wanted < 0) {
            NextSample -= int64_t(wanted);
            count += int64_t(wanted);
            wanted = 0;
        }
        at = wanted / SpeakerSampleRate;
        AverageDrift = 0;
    } else {
        double drift = ahead - wanted;        // > 0: the queue is longer than it should be
        AverageDrift += (drift - AverageDrift) / 32;
        if (std::fabs(drift) > ResyncSamples) {
            NextSample += int64_t(drift);
            count -= int64_t(drift);
            AverageDrift = 0;
        } else if (std::fabs(AverageDrift) > SlewFromSamples) {
            int64_t step = AverageDrift > 0 ? SlewStepSamples : -SlewStepSamples;
            NextSample += step;
            count -= step;
            AverageDrift -= double(step);
        }
    }
    if (count <= 0) return;
    if (count > MaxChunk) {
        NextSample += count - MaxChunk;
        count = MaxChunk;
    }
    Buffer.resize(size_t(count));
    SpeakerRender(Buffer.data(), uint64_t(NextSample), uint32_t(count));
    NextSample += count;
    bool silent = Silent(Buffer.data(), Buffer.size());
    // Silence is only counted out, so that an idle page queues nothing.
    bludiste_page_audio_queue(silent ? nullptr : Buffer.data(), int(count), at);
    LastWasSilent = silent;
}
