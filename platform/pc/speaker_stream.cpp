// The speaker as a stream for a sound device: blocks follow each other without a seam,
// and the drift between the device's clock and ours is taken back by rendering a touch
// faster or slower (a fraction of a per cent, far below what an ear tells apart).
#include "platform/internal.h"

#include <algorithm>
#include <cmath>

namespace {

// The drift is averaged over some thirty blocks (devices ask for blocks in little
// bursts), then corrected within about a second, never faster than 0.2 %.
constexpr double DriftAveraging = 32;
constexpr double CorrectionSamples = SpeakerSampleRate;
constexpr double MaxSlew = 0.002;
// Further off than 50 ms the device has stalled: start again on our clock.
constexpr double ResyncSamples = SpeakerSampleRate / 20;

} // namespace

void SpeakerStreamFill(SpeakerStream& s, int16_t* out, uint32_t count, uint64_t nowUs, uint64_t latencyUs) {
    double target = nowUs > latencyUs ? double(nowUs - latencyUs) * (SpeakerSampleRate / 1e6) : 0;
    if (s.started) s.averageDrift += (s.next - target - s.averageDrift) / DriftAveraging;
    if (!s.started || std::fabs(s.averageDrift) > ResyncSamples) {
        s.next = target;
        s.averageDrift = 0;
        s.started = true;
    }
    // Ahead of where the block should start: the device is slower than our clock.
    s.step = 1 - std::clamp(s.averageDrift / CorrectionSamples, -MaxSlew, MaxSlew);
    SpeakerRenderAt(out, s.next, s.step, count);
    s.next += count * s.step;
}

int VolumeGain(int percent) { return std::clamp(percent, 0, 100) * 256 / 100; }

void ApplyGain(int16_t* samples, uint32_t count, int gain) {
    if (gain >= 256) return;
    for (uint32_t i = 0; i < count; ++i) samples[i] = int16_t(int32_t(samples[i]) * gain / 256);
}
