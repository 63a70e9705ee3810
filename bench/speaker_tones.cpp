// The speaker's tones: what rendering costs, a steady tone and silence, and the loudness
// of the game's tones against a 1 kHz tone (counters: dB of the tone's RMS level).
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "platform/internal.h"
#include "platform/pc/speaker.h"
#include "platform/pc/timer.h"
#include "tests/speaker_support.h"

namespace {

double RmsDb(uint64_t first, uint32_t count) {
    std::vector<int16_t> s(count);
    SpeakerRender(s.data(), first, count);
    double sum = 0;
    for (int16_t v : s) sum += double(v) * v;
    return 10 * std::log10(sum / count / (32768.0 * 32768.0));
}

} // namespace

static void BM_SpeakerRender(benchmark::State& state) {
    const uint16_t divisor = uint16_t(state.range(0));
    uint64_t start = PlayTone(divisor, 2000);
    std::vector<int16_t> out(4800);
    uint64_t at = start;
    for (auto _ : state) {
        SpeakerRender(out.data(), at, 4800);
        at = start + (at - start + 4800) % 86400;
        benchmark::DoNotOptimize(out.data());
    }
    state.SetLabel(divisor == 1 ? "silence" : "a steady tone");
    state.SetItemsProcessed(state.iterations() * 4800);
}
// Silence is the gate off (divisor 1 never sounds); then 1 kHz and the highest game tone.
BENCHMARK(BM_SpeakerRender)->Arg(1)->Arg(1193)->Arg(101)->Unit(benchmark::kMicrosecond);

// The loudness of every kind of tone the game plays, relative to 1 kHz.
static void BM_ToneLoudness(benchmark::State& state) {
    const uint16_t divisor = uint16_t(state.range(0));
    uint64_t reference = PlayTone(1193, 200);
    uint64_t tone = PlayTone(divisor, 200);
    double db = 0, level = 0;
    for (auto _ : state) {
        level = RmsDb(tone + 480, 8640);
        db = level - RmsDb(reference + 480, 8640);
    }
    double hz = 1193182.0 / (divisor == 0 ? 65536 : divisor);
    state.counters["Hz"] = hz;
    state.counters["dB_vs_1kHz"] = db;
    state.counters["dBFS_rms"] = level;
}
// Divisors: the dying sound's highest and lowest, the level-complete sweep's start, the
// eating sounds' range, the ready banners', the game-over tune's, the caught sound's.
BENCHMARK(BM_ToneLoudness)
    ->Arg(101)->Arg(105)->Arg(130)->Arg(200)->Arg(500)->Arg(1000)->Arg(1193)->Arg(1300)
    ->Arg(1525)->Arg(1813)->Arg(2285)->Arg(9000)->Arg(0)->Iterations(1);
