// How much faster than real time the runner plays a script: a minute of the main menu
// (the title screens, then a Down every second) on a copy of the game directory.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

constexpr int ScriptSeconds = 60;

std::string MenuScript() {
    std::string script = "# the title screens, then the menu\nwait 12000\n";
    for (int ms = 12000; ms < ScriptSeconds * 1000; ms += 1000) script += "key Down\nwait 1000\n";
    return script;
}

void RunnerMenuMinute(benchmark::State& state) {
    fs::path work = fs::temp_directory_path() / ("bludiste-bench-" + std::to_string(::getpid()));
    fs::remove_all(work);
    fs::create_directories(work / "game");
    for (auto& entry : fs::directory_iterator(BLUDISTE_GAME_DIR))
        if (entry.is_regular_file() && entry.path().filename() != "bludiste")
            fs::copy_file(entry.path(), work / "game" / entry.path().filename());
    std::ofstream(work / "script.txt") << MenuScript();
    std::string command = std::string("'") + BLUDISTE_RUNNER + "' --dir '" + (work / "game").string() +
                          "' --script '" + (work / "script.txt").string() + "' --out '" +
                          (work / "out").string() + "'";

    double realSeconds = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        int rc = std::system(command.c_str());
        auto end = std::chrono::steady_clock::now();
        if (!WIFEXITED(rc) || WEXITSTATUS(rc) != 3) {
            state.SkipWithError("the runner did not end the script with status 3");
            break;
        }
        double seconds = std::chrono::duration<double>(end - start).count();
        realSeconds += seconds;
        state.SetIterationTime(seconds);
    }
    if (state.iterations() > 0 && realSeconds > 0)
        state.counters["virtual_over_real"] =
            double(ScriptSeconds) * double(state.iterations()) / realSeconds;
    fs::remove_all(work);
}

} // namespace

BENCHMARK(RunnerMenuMinute)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
