// How fast the runner plays a maze editor session: six tiles drawn in the tile editor, then
// cells and figures dragged about the board for a minute of virtual time.
#include <fstream>
#include <string>

#include "bench/runner_timing.h"

namespace {

constexpr int DragMs = 300;

std::string At(int x, int y) { return std::to_string(x) + " " + std::to_string(y); }

std::string EditorScript(int& virtualMs) {
    std::string script = "wait 1000\nkey Space\nwait 2000\nkey Space\nwait 2000\nkey e\nwait 1500\n";
    virtualMs = 6500;
    for (int i = 1; i < 7; ++i) {
        // The tile editor on tile i: a right colour, Fill, a stroke, OK.
        script += "click " + At(32 * i + 20, 20) + " right\nwait 800\nclick " + At(260 + 24 * i, 383) +
                  " right\nwait 300\nclick 423 180\nwait 300\nmouse 220 150\ndown left\nwait 250\n";
        for (int k = 0; k < 20; ++k) script += "mouse " + At(220 + 8 * k, 150 + 4 * k) + "\nwait 20\n";
        script += "up left\nwait 100\nclick 427 343\nwait 400\n";
        virtualMs += 2750;   // the four clicks take 50 ms each
    }
    for (int n = 0; virtualMs < 60000; ++n, virtualMs += DragMs) {
        // Alternately a tile from the palette and a cell moved with the right button.
        int c = n % 26, r = n / 26 % 18;
        std::string from = n % 2 ? At(20 + 24 * ((c + 5) % 26), 52 + 24 * r) : At(32 * (n % 7) + 20, 20);
        script += "mouse " + from + "\ndown " + (n % 2 ? "right" : "left") + "\nwait 60\n";
        for (int k = 1; k <= 6; ++k) script += "mouse " + At(20 + 24 * c, 52 + 24 * r - 6 + k) + "\nwait 20\n";
        script += std::string("up ") + (n % 2 ? "right" : "left") + "\nwait " + std::to_string(DragMs - 180) + "\n";
    }
    return script;
}

void RunnerEditorMinute(benchmark::State& state) {
    std::filesystem::path work = MakeBenchWork("editor");
    int virtualMs = 0;
    std::ofstream(work / "script.txt") << EditorScript(virtualMs);
    TimeRunnerScript(state, work, virtualMs / 1000.0);
}

} // namespace

BENCHMARK(RunnerEditorMinute)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
