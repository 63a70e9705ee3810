// The PC speaker: a time-stamped log of divisor and gate changes, and its rendering to
// 48 kHz samples as a sum of band-limited steps, one for every edge of the wave, gently
// rolled off above a few kHz as a speaker cone does.
#include "platform/pc/speaker.h"
#include "platform/internal.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <deque>
#include <mutex>
#include <numbers>
#include <vector>

namespace {

constexpr double Pi = std::numbers::pi;
constexpr double PitClock = 1193182.0;
constexpr double Amplitude = 4096.0;        // about -18 dBFS at the wave's flat tops: a square wave is loud
constexpr int StepHalf = 24;                // a step settles within +-24 samples
constexpr int StepPhases = 64;              // table points a sample, linearly between
// The band limit: above the game's highest tone (11.8 kHz), and low enough that the
// window's transition ends before half the sample rate, so nothing folds back.
constexpr double CutoffHz = 17000.0;
// The cone: one pole, 6 dB an octave above it, so that high tones stay shrill but soft.
constexpr double ConeHz = 7000.0;
// Waves of half-periods shorter than a sample are above half the sample rate: they
// render as their mean, silence.
constexpr double MinHalfPeriodSamples = 1.0;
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

// StepTable[k]: the band-limited, rolled-off unit step at k / StepPhases - StepHalf
// samples from its edge; 0 before the table, 1 after it.
constexpr int StepPoints = 2 * StepHalf * StepPhases;
float StepTable[StepPoints + 1];
std::once_flag TableOnce;

void BuildStepTable() {
    // The impulse: a Blackman-windowed sinc through the cone's pole, on the table's grid;
    // integrated, it is the step.
    const double fc = CutoffHz / SpeakerSampleRate;
    const double dt = 1.0 / StepPhases;
    const double tau = SpeakerSampleRate / (2 * Pi * ConeHz);       // in samples
    const double pole = 1 - std::exp(-dt / tau);
    std::vector<double> step(StepPoints + 1);
    double filtered = 0, sum = 0;
    for (int i = 0; i <= StepPoints; ++i) {
        double x = i * dt - StepHalf;
        double sinc = x == 0 ? 2 * fc : std::sin(2 * Pi * fc * x) / (Pi * x);
        double w = 0.42 + 0.5 * std::cos(Pi * x / StepHalf) + 0.08 * std::cos(2 * Pi * x / StepHalf);
        filtered += (sinc * w - filtered) * pole;
        sum += filtered;
        step[size_t(i)] = sum;
    }
    for (int i = 0; i <= StepPoints; ++i) StepTable[i] = float(step[size_t(i)] / sum);
    StepTable[0] = 0;
    StepTable[StepPoints] = 1;
}

float StepAt(double d) {
    double u = (d + StepHalf) * StepPhases;
    if (u <= 0) return 0;
    if (u >= StepPoints) return 1;
    int k = int(u);
    float f = float(u - k);
    return StepTable[k] + (StepTable[k + 1] - StepTable[k]) * f;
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

// The hard signal's flips counted from the segment's origin: flip m lies at
// origin + m * halfPeriod, and the level after it is + for even m, - for odd.
double FlipsBefore(const Segment& s, double t) { return std::floor((t - s.origin) / s.halfPeriod); }

double LevelAt(const Segment& s, double t) {
    if (!s.sounding) return 0;
    return (int64_t(FlipsBefore(s, t)) & 1) ? -Amplitude : Amplitude;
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

// The segments overlapping [lo, hi), the first in force at lo, read from the log under
// its lock; the log is then left alone.
void CollectSegments(double first, double lo, double hi, std::vector<Segment>& segments) {
    segments.clear();
    std::lock_guard<std::mutex> guard(LogLock);
    if (ForgetRendered) {
        // A renderer that plays as it goes never asks for this window's past again.
        const double keepFrom = (first - SpeakerSampleRate) / (SpeakerSampleRate / 1e6);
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

struct Edge {
    double t, delta;
};

// Adds to acc (samples first + i * step) the smooth step of an edge for the samples within
// StepHalf of it; from StepHalf after it on the step is whole, which settle[i] adds to all
// samples from i on at once.
void AddStep(const Edge& e, double first, double step, uint32_t count, float* acc, double* settle) {
    double a = (e.t - StepHalf - first) / step, b = (e.t + StepHalf - first) / step;
    int64_t i0 = std::max<int64_t>(0, int64_t(std::ceil(a)));
    int64_t after = std::clamp<int64_t>(int64_t(std::floor(b)) + 1, 0, count);
    for (int64_t i = i0; i < after; ++i) acc[i] += float(e.delta * StepAt(first + double(i) * step - e.t));
    settle[after] += e.delta;
}

} // namespace

void SpeakerSetDivisor(uint16_t divisor) { Record(false, divisor); }

void SpeakerSetGate(bool on) { Record(true, on ? 1 : 0); }

void SpeakerForgetRendered() {
    std::lock_guard<std::mutex> guard(LogLock);
    ForgetRendered = true;
}

void SpeakerRenderAt(int16_t* out, double first, double step, uint32_t count) {
    std::call_once(TableOnce, BuildStepTable);
    if (count == 0) return;
    const double lo = first - StepHalf - 1;
    const double hi = first + double(count - 1) * step + StepHalf + 1;
    thread_local std::vector<Segment> segments;
    thread_local std::vector<Edge> edges;
    thread_local std::vector<float> acc;
    thread_local std::vector<double> settle;
    CollectSegments(first, lo, hi, segments);

    // The edges in time order, each from the level before it (cur) to the level after,
    // so that rounding in where a flip lies can never make two of them disagree.
    const double level0 = LevelAt(segments[0], lo);
    double cur = level0;
    edges.clear();
    for (size_t k = 0; k < segments.size(); ++k) {
        const Segment& s = segments[k];
        if (k > 0) {
            double level = LevelAt(s, s.start);
            if (level != cur) edges.push_back({s.start, level - cur});
            cur = level;
        }
        if (!s.sounding) continue;
        double from = std::max(s.start, lo), to = std::min(s.end, hi);
        if (from >= to) continue;
        double m = FlipsBefore(s, from) + 1;
        for (double t = s.origin + m * s.halfPeriod; t < to; t = s.origin + (++m) * s.halfPeriod) {
            double level = (int64_t(m) & 1) ? -Amplitude : Amplitude;
            if (level != cur) edges.push_back({t, level - cur});
            cur = level;
        }
    }
    if (edges.empty()) {
        // Silence, or a flat top longer than the window: most of a game.
        std::fill(out, out + count, int16_t(level0));
        return;
    }
    acc.assign(count, 0.0f);
    settle.assign(size_t(count) + 1, 0.0);
    for (const Edge& e : edges) AddStep(e, first, step, count, acc.data(), settle.data());
    double settled = level0;
    for (uint32_t i = 0; i < count; ++i) {
        settled += settle[i];
        long v = std::lrint(acc[i] + settled);
        out[i] = int16_t(std::clamp<long>(v, -32768, 32767));
    }
}

void SpeakerRender(int16_t* out, uint64_t first, uint32_t count) { SpeakerRenderAt(out, double(first), 1.0, count); }
