// What one frame of the game's figures costs: the five figures composed in the hidden
// rows and copied to the screen, each two pixels on from the last frame.
#include <benchmark/benchmark.h>

#include "display/planar.h"
#include "display/sprites.h"

static void BM_DrawFigures(benchmark::State& state) {
    InitGraphics();
    for (uint8_t& b : TileSprite) b = 0x5A;
    uint16_t x[5] = {40, 200, 360, 520, 280}, y[5] = {64, 136, 208, 280, 352};
    auto draw = [&](bool moving) {
        FigureImage figures[FigureCount];
        for (int k = 0; k < FigureCount; ++k) figures[k] = {x[k], y[k], TileSpriteNumber};
        DrawFigures(figures, moving, false);
    };
    draw(false);
    int n = 0;
    for (auto _ : state) {
        // Right for a while, then back, so the figures stay on the board.
        int dx = (n++ / 100) % 2 ? -2 : 2;
        for (int j = 0; j < 5; ++j) x[j] = uint16_t(x[j] + dx);
        draw(true);
    }
}
BENCHMARK(BM_DrawFigures)->Iterations(10000)->Unit(benchmark::kMicrosecond);
