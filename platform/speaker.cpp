// The PC speaker: a time-stamped log of divisor and gate changes, and its rendering to
// 48 kHz samples with every edge a band-limited, gently low-passed step.
#include "platform/speaker.h"
#include "platform/internal.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <cstring>
#include <deque>
#include <mutex>
#include <vector>

namespace {

constexpr double Pi = std::numbers::pi;
constexpr double PitClock = 1193182.0;
constexpr double Amplitude = 4096.0;        // about -18 dBFS at the wave's flat tops: a square wave is loud
constexpr int StepHalf = 24;                // a step settles within +-24 samples
constexpr int StepPhases = 32;              // sub-sample positions of an edge
constexpr double CutoffHz = 5000.0;         // the cone's gentle roll-off
// Waves of shorter half-periods are above what the low-pass lets through: they render
// as their mean, silence.
constexpr double MinHalfPeriodSamples = 1.5;
// The log never grows past this; older changes are folded into the base state.
constexpr size_t MaxEvents = 1u << 20;

struct Change {
    uint64_t us;
    bool isGate;
    uint16_t value;
};

// What the speaker does from a moment on: gate, divisor, and when its wave restarted.
struct WaveState {
    bool gate = false;
    uint16_t divisor = 0;
    uint64_t originUs = 0;
};

std::mutex LogLock;
std::deque<Change> Log;     // in time order
uint64_t FrontSeq = 0;      // the sequence number of Log.front()
WaveState Base;             // the state before Log.front()
bool ForgetRendered = false;

// Where the last render started reading the log: the state before change seq, in force
// since time start (samples), so that a sequence of renders reads each change about once.
struct Checkpoint {
    uint64_t seq = 0;
    WaveState state;
    double start = -1e18;
    bool valid = false;
} Mark;

// ResidualTable[p][j]: the band-limited step minus the hard step at grid sample
// j - StepHalf, for an edge lying p / StepPhases of a sample before grid sample 0.
float ResidualTable[StepPhases + 1][2 * StepHalf + 1];
std::once_flag TableOnce;

void BuildResidualTable() {
    // Integrate a Blackman-windowed sinc finely to get the step, then sample it.
    constexpr int Fine = 64;
    const int n = 2 * StepHalf * Fine;
    std::vector<double> step(size_t(n) + 1);
    const double fc = CutoffHz / SpeakerSampleRate;
    double sum = 0;
    for (int i = 0; i <= n; ++i) {
        double x = double(i - n / 2) / Fine;                 // samples from the centre
        double sinc = x == 0 ? 2 * fc : std::sin(2 * Pi * fc * x) / (Pi * x);
        double w = 0.42 + 0.5 * std::cos(Pi * x / StepHalf) + 0.08 * std::cos(2 * Pi * x / StepHalf);
        sum += sinc * w;
        step[size_t(i)] = sum;
    }
    for (auto& s : step) s /= sum;
    for (int p = 0; p <= StepPhases; ++p) {
        for (int j = 0; j <= 2 * StepHalf; ++j) {
            double x = (j - StepHalf) + double(p) / StepPhases;   // sample minus edge
            double pos = (x + StepHalf) * Fine;
            int k = int(std::floor(pos));
            double s = k < 0 ? 0 : k >= n ? 1 : step[size_t(k)] + (step[size_t(k) + 1] - step[size_t(k)]) * (pos - k);
            // The hard step counts from the first grid sample at or after the edge.
            double hard = j >= StepHalf ? 1 : 0;
            ResidualTable[p][j] = float(s - hard);
        }
    }
}

void Apply(WaveState& state, const Change& change) {
    if (change.isGate) {
        bool on = change.value != 0;
        if (on && !state.gate) state.originUs = change.us;
        state.gate = on;
    } else {
        state.divisor = change.value;
        if (state.gate) state.originUs = change.us;
    }
}

void DropFront() {
    Apply(Base, Log.front());
    Log.pop_front();
    ++FrontSeq;
    if (Mark.seq < FrontSeq) Mark.valid = false;
}

void Record(bool isGate, uint16_t value) {
    uint64_t now = PlatformNowUs();
    std::lock_guard<std::mutex> guard(LogLock);
    if (!Log.empty() && now < Log.back().us) now = Log.back().us;
    Log.push_back({now, isGate, value});
    while (Log.size() > MaxEvents) DropFront();
}

double UsToSamples(uint64_t us) { return double(us) * (SpeakerSampleRate / 1e6); }

// One stretch of constant state: the hard signal is +-Amplitude flipping every
// halfPeriod samples from origin, or 0.
struct Segment {
    double start, end;          // samples
    bool sounding;
    double origin, halfPeriod;
};

double LevelAt(const Segment& s, double t) {
    if (!s.sounding) return 0;
    double k = std::floor((t - s.origin) / s.halfPeriod);
    return (int64_t(k) & 1) ? -Amplitude : Amplitude;
}

// The level just before t, where a segment ends.
double LevelBefore(const Segment& s, double t) {
    if (!s.sounding) return 0;
    double k = std::ceil((t - s.origin) / s.halfPeriod) - 1;
    return (int64_t(k) & 1) ? -Amplitude : Amplitude;
}

Segment MakeSegment(const WaveState& state, double start, double end) {
    Segment s{start, end, false, 0, 0};
    if (!state.gate) return s;
    double divisor = state.divisor == 0 ? 65536.0 : state.divisor;
    s.halfPeriod = divisor / PitClock * SpeakerSampleRate / 2;
    s.origin = UsToSamples(state.originUs);
    s.sounding = s.halfPeriod >= MinHalfPeriodSamples;
    return s;
}

// Adds an edge of height delta at time t (samples) to the window of out.
void AddEdge(std::vector<float>& acc, int64_t first, double t, double delta) {
    int64_t base = int64_t(std::floor(t));
    double frac = t - double(base);                 // the edge lies frac after sample base
    // grid: the first sample at or after the edge, which the hard level already counts;
    // the edge lies p / StepPhases of a sample before it.
    int64_t grid = frac == 0 ? base : base + 1;
    int p = frac == 0 ? 0 : int(std::lround((1.0 - frac) * StepPhases));
    for (int j = 0; j <= 2 * StepHalf; ++j) {
        int64_t m = grid + (j - StepHalf);
        int64_t i = m - first;
        if (i < 0 || i >= int64_t(acc.size())) continue;
        acc[size_t(i)] += float(delta * ResidualTable[p][j]);
    }
}

} // namespace

void SpeakerSetDivisor(uint16_t divisor) { Record(false, divisor); }

void SpeakerSetGate(bool on) { Record(true, on ? 1 : 0); }

void SpeakerForgetRendered() {
    std::lock_guard<std::mutex> guard(LogLock);
    ForgetRendered = true;
}

void SpeakerRender(int16_t* out, uint64_t first, uint32_t count) {
    std::call_once(TableOnce, BuildResidualTable);
    if (count == 0) return;
    const double lo = double(first) - StepHalf - 1;
    const double hi = double(first) + count + StepHalf + 1;

    // Segments overlapping [lo, hi), taken under the lock; the log is then left alone.
    std::vector<Segment> segments;
    {
        std::lock_guard<std::mutex> guard(LogLock);
        if (ForgetRendered) {
            // A renderer that plays as it goes never asks for this window's past again.
            const double keepFrom = (double(first) - SpeakerSampleRate) / (SpeakerSampleRate / 1e6);
            while (!Log.empty() && double(Log.front().us) < keepFrom) DropFront();
        }
        uint64_t seq = FrontSeq;
        WaveState state = Base;
        double start = -1e18;
        if (Mark.valid && Mark.seq >= FrontSeq && Mark.start <= lo) {
            seq = Mark.seq;
            state = Mark.state;
            start = Mark.start;
        }
        for (; seq - FrontSeq < Log.size(); ++seq) {
            const Change& c = Log[size_t(seq - FrontSeq)];
            double t = UsToSamples(c.us);
            if (t >= hi) break;
            if (t > lo && t > start) segments.push_back(MakeSegment(state, start, t));
            Apply(state, c);
            start = t;
            if (t <= lo) Mark = Checkpoint{seq + 1, state, t, true};
        }
        segments.push_back(MakeSegment(state, start, 1e18));
    }

    std::vector<float> acc(count, 0.0f);
    // The hard signal at each sample, then the residual of every edge near the window.
    size_t si = 0;
    for (uint32_t i = 0; i < count; ++i) {
        double t = double(first + i);
        while (si + 1 < segments.size() && segments[si + 1].start <= t) ++si;
        acc[i] = float(LevelAt(segments[si], t));
    }
    for (size_t k = 0; k < segments.size(); ++k) {
        const Segment& s = segments[k];
        if (k > 0 && s.start > lo) {
            double before = LevelBefore(segments[k - 1], s.start);
            double after = LevelAt(s, s.start);
            if (before != after) AddEdge(acc, int64_t(first), s.start, after - before);
        }
        if (!s.sounding) continue;
        double from = std::max(s.start, lo), to = std::min(s.end, hi);
        if (from >= to) continue;
        double m = std::floor((from - s.origin) / s.halfPeriod) + 1;
        for (double t = s.origin + m * s.halfPeriod; t < to; t = s.origin + (++m) * s.halfPeriod) {
            if (t <= s.start) continue;
            AddEdge(acc, int64_t(first), t, (int64_t(m) & 1) ? -2 * Amplitude : 2 * Amplitude);
        }
    }
    for (uint32_t i = 0; i < count; ++i) {
        float v = std::round(acc[i]);
        out[i] = int16_t(v > 32767 ? 32767 : v < -32768 ? -32768 : v);
    }
}
