// How much faster than real time the runner plays a script: a minute of the main menu
// (the title screens, then a Down every second) on a copy of the game directory.
#include <fstream>
#include <string>

#include "bench/runner_timing.h"

namespace {

constexpr int ScriptSeconds = 60;

std::string MenuScript() {
    std::string script = "# the title screens, then the menu\nwait 12000\n";
    for (int ms = 12000; ms < ScriptSeconds * 1000; ms += 1000) script += "key Down\nwait 1000\n";
    return script;
}

void RunnerMenuMinute(benchmark::State& state) {
    std::filesystem::path work = MakeBenchWork("menu");
    std::ofstream(work / "script.txt") << MenuScript();
    TimeRunnerScript(state, work, ScriptSeconds);
}

} // namespace

BENCHMARK(RunnerMenuMinute)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
