// The cost of turning the four planes into the picture the window shows.
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/observe.h"
#include "platform/mouse_driver.h"
#include "platform/vga.h"

static void BM_ComposeFrame(benchmark::State& state) {
    VgaSetMode(0x12);
    VgaSetWriteMode(2);
    VgaSetBitMask(0xFF);
    for (uint16_t o = 0; o < 38400; ++o) VgaWrite(o, uint8_t(o * 7 + o / 80));
    bool withPointer = state.range(0) != 0;
    if (withPointer) {
        MouseReset();
        MouseShow();
    }
    std::vector<uint32_t> rgb(640 * 480);
    for (auto _ : state) {
        ComposeFrame(rgb.data(), withPointer);
        benchmark::DoNotOptimize(rgb.data());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ComposeFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
