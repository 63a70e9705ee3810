// Timing whole runner runs.
#include "bench/runner_timing.h"

#include "tests/data_files_support.h"

#include <chrono>
#include <cstdlib>

#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

fs::path MakeBenchWork(const std::string& name) {
    fs::path work = fs::temp_directory_path() / ("bludiste-bench-" + name + "-" + std::to_string(::getpid()));
    // Process ids recur, so a folder left under the same name is cleared before the data is copied
    // in.
    fs::remove_all(work);
    fs::create_directories(work / "game");
    if (!CopyGameData((work / "game").string())) std::abort();
    return work;
}

void TimeRunnerScript(benchmark::State& state, const fs::path& work, double virtualSeconds) {
    std::string command = std::string("'") + BLUDISTE_RUNNER + "' --dir '" + (work / "game").string() +
                          "' --script '" + (work / "script.txt").string() + "' --out '" +
                          (work / "out").string() + "'";
    double realSeconds = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        int rc = std::system(command.c_str());
        auto end = std::chrono::steady_clock::now();
        // std::system gives a wait status, not the exit code; a run killed by a signal fails
        // WIFEXITED.
        if (!WIFEXITED(rc) || WEXITSTATUS(rc) != 3) {
            state.SkipWithError("the runner did not end the script with status 3");
            // Leaving the loop instead of returning lets the work folder still be removed below.
            break;
        }
        double seconds = std::chrono::duration<double>(end - start).count();
        realSeconds += seconds;
        // Counts only for benchmarks registered with UseManualTime; the shell's start is included.
        state.SetIterationTime(seconds);
    }
    // Five runs of 60 virtual seconds taking 2 real seconds in total give 60 * 5 / 2 = 150.
    if (state.iterations() > 0 && realSeconds > 0)
        state.counters["virtual_over_real"] = virtualSeconds * double(state.iterations()) / realSeconds;
    fs::remove_all(work);
}
