// Timing whole runner runs: a copy of the game directory to play in, and the loop that
// runs one script per iteration and reports virtual time over real time.
#pragma once
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

// A fresh work folder under the temporary directory with copies of the build's data files
// in work/game; the caller writes work/script.txt.
std::filesystem::path MakeBenchWork(const std::string& name);
// Runs the runner on work/script.txt once per iteration (it must end with status 3, the
// script running out), reports "virtual_over_real" for scripts of virtualSeconds each, and
// removes work.
void TimeRunnerScript(benchmark::State& state, const std::filesystem::path& work, double virtualSeconds);
