// The cost of turning display memory into the picture a window shows: the whole frame
// composed, and one present (conversion of what changed, then its enlargement for the
// window) after the common changes: everything, one row, a fade step, the pointer
// moving, a status field.
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/host/picture_scale.h"
#include "platform/pc/mouse_driver.h"
#include "platform/pc/observe.h"
#include "platform/pc/present.h"
#include "platform/pc/vga.h"

namespace {

void FillDisplayMemory(uint8_t seed) {
    VgaSetWriteMode(2);
    VgaSetMapMask(0x0F);
    VgaSetBitMask(0xFF);
    for (uint16_t o = 0; o < 38400; ++o) VgaWrite(o, uint8_t(o * 7 + o / 80 + seed));
}

void WriteRowBytes(int y, int firstByte, int bytes, uint8_t colour) {
    VgaSetBitMask(0xFF);
    for (int b = firstByte; b < firstByte + bytes; ++b) VgaWrite(uint16_t(y * 80 + b), colour);
}

enum Change { Everything, OneRow, FadeStep, PointerMove, StatusField };

void MakeChange(Change change, int n) {
    switch (change) {
    case Everything: PresentShowAll(); break;    // as a screen drawn anew: every group
    case OneRow: WriteRowBytes(200, 0, 80, uint8_t(n)); break;
    case FadeStep: DacSetRegister(uint8_t(1 + n % 16), uint8_t(n % 64), uint8_t(n % 64), 0); break;
    case PointerMove: MouseSetPosition(uint16_t(100 + n % 400), uint16_t(100 + n % 300)); break;
    case StatusField:    // six digits of 14 rows
        for (int y = 12; y < 26; ++y) WriteRowBytes(y, 62, 7, uint8_t(n));
        break;
    }
}

const char* const ChangeNames[] = {"everything", "one row", "fade step", "pointer", "status field"};
struct Output { const char* name; int w, h; bool fill; };
const Output Outputs[] = {
    {"scale 1", 640, 480, false}, {"scale 2", 1280, 960, false}, {"scale 3", 1920, 1440, false},
    {"fill 1920x1080", 1920, 1080, true}};

} // namespace

static void BM_ComposeFrame(benchmark::State& state) {
    VgaSetMode(0x12);
    FillDisplayMemory(0);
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

// One present as the window without a graphics card makes it: the changed parts
// converted, then enlarged into the window's pixels.
static void BM_Present(benchmark::State& state) {
    Change change = Change(state.range(0));
    const Output& output = Outputs[state.range(1)];
    state.SetLabel(std::string(ChangeNames[change]) + ", " + output.name);
    VgaSetMode(0x12);
    for (uint8_t p = 0; p < 16; ++p) VgaSetPaletteRegister(p, uint8_t(p + 1));
    FillDisplayMemory(0);
    MouseReset();
    MouseShow();
    ScaleLayout layout;
    LayoutPicture(layout, output.w, output.h, output.fill);
    std::vector<uint32_t> window(size_t(output.w) * size_t(output.h));
    PictureUpdate update;
    PresentShowAll();
    PresentTakeChanges(update);
    int n = 0;
    double pixels = 0;
    for (auto _ : state) {
        MakeChange(change, ++n);
        PresentTakeChanges(update);
        for (int i = 0; i < update.count; ++i) {
            PictureRect o = ScaleRect(layout, PresentPicture(), update.rects[i], window.data(), output.w);
            pixels += double(o.w) * o.h;
        }
        benchmark::DoNotOptimize(window.data());
    }
    state.counters["window_pixels"] = benchmark::Counter(pixels / double(state.iterations()));
}
BENCHMARK(BM_Present)->ArgsProduct({{Everything, OneRow, FadeStep, PointerMove, StatusField}, {0, 1, 2, 3}})
    ->Unit(benchmark::kMicrosecond);
