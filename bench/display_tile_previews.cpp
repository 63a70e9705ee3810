// The cost of the level miniature (468 cells, two masked writes per byte and plane) and of
// the magnified tile (7 x 576 masked writes after a retrace wait) on the emulated adapter.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "display/planar.h"
#include "display/tile_previews.h"
#include "platform/pc/vga.h"

namespace {
void Graphics() {
    VgaSetMode(0x12);
    InitGraphics();
}
} // namespace

static void BM_DrawMazePreview(benchmark::State& state) {
    Graphics();
    static uint8_t tiles[7][288];
    static uint8_t grid[468];
    for (int t = 0; t < 7; ++t)
        for (int b = 0; b < 288; ++b) tiles[t][b] = uint8_t(t * 31 + b * 7);
    for (int i = 0; i < 468; ++i) grid[i] = uint8_t(i % 7);
    for (auto _ : state) DrawMazePreview(216, 224, tiles, grid);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DrawMazePreview)->Unit(benchmark::kMicrosecond);

static void BM_DrawMagnified(benchmark::State& state) {
    Graphics();
    static uint8_t pixels[576];
    for (int i = 0; i < 576; ++i) pixels[i] = uint8_t(i % 16);
    for (auto _ : state) DrawMagnified(pixels);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DrawMagnified)->Unit(benchmark::kMicrosecond);
