#!/usr/bin/env bash
# Builds everything and runs all tests: an optimised build, then the same suite under
# AddressSanitizer and UndefinedBehaviorSanitizer, then a short run of every fuzz target
# (where clang with libFuzzer is there), then the web version in headless Chromium;
# compiler warnings are errors in all of them. The live tests of each build (the real game
# in real time: `ctest -L live`) mostly wait, so they run in the background beside the
# builds and tests that follow; their results are read at the end.
set -euo pipefail
cd "$(dirname "$0")"
tools/install-deps.sh test
jobs="$(nproc)"
started=$SECONDS
step() { echo "test.sh: $1 ($((SECONDS - started)) s)"; }

live_pids=()
live_logs=()
# Runs the live tests of build $1 in the background, with the environment VAR=VALUE... after it.
# The test list is brought up to date first: two runs discovering at once would both write it.
run_live() {
  local log="$1/live-tests.log"
  ctest --test-dir "$1" -N >/dev/null
  env "${@:2}" ctest --test-dir "$1" -L live --output-on-failure -j 4 >"$log" 2>&1 &
  live_pids+=($!)
  live_logs+=("$log")
}
# Waits for every live run; shows each one's summary, and all of a failed one.
finish_live() {
  local failed=0
  for i in "${!live_pids[@]}"; do
    if wait "${live_pids[$i]}"; then
      grep -E "tests passed|tests failed" "${live_logs[$i]}" | sed "s|^|${live_logs[$i]}: |"
    else
      cat "${live_logs[$i]}"
      failed=1
    fi
  done
  return "$failed"
}
trap 'for p in "${live_pids[@]}"; do kill "$p" 2>/dev/null || true; done' EXIT

cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=ON -DBLUDISTE_WERROR=ON -DBLUDISTE_CCACHE=ON >/dev/null
cmake --build build -j "$jobs"
step "optimised build"
run_live build
ctest --test-dir build --output-on-failure -j "$jobs" -LE live
step "optimised build's tests"

sanitizers=(ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1)
cmake -S . -B build-san -DCMAKE_BUILD_TYPE=Debug -DBLUDISTE_SANITIZE=ON -DBUILD_TESTING=ON \
  -DBLUDISTE_WERROR=ON -DBLUDISTE_CCACHE=ON >/dev/null
cmake --build build-san -j "$jobs"
step "sanitizer build"
run_live build-san "${sanitizers[@]}"
env "${sanitizers[@]}" ctest --test-dir build-san --output-on-failure -j "$jobs" -LE live
step "sanitizer build's tests"

# The fuzz targets need clang and its libFuzzer runtime; without them this step is skipped.
probe="$(mktemp -d)"
if command -v clang++ >/dev/null 2>&1 &&
   echo 'extern "C" int LLVMFuzzerTestOneInput(const unsigned char*, unsigned long) { return 0; }' |
   clang++ -x c++ -fsanitize=fuzzer,address,undefined - -o "$probe/probe" >/dev/null 2>&1; then
  rm -rf "$probe"
  cmake -S . -B build-fuzz -DCMAKE_CXX_COMPILER=clang++ -DBLUDISTE_FUZZ=ON \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBLUDISTE_WERROR=ON -DBLUDISTE_CCACHE=ON >/dev/null
  cmake --build build-fuzz -j "$jobs"
  ctest --test-dir build-fuzz --output-on-failure -j "$jobs"
  step "fuzz targets"
else
  rm -rf "$probe"
  echo "test.sh: no clang with libFuzzer here, the fuzz targets' short runs are skipped"
fi

# The web version in headless Chromium, beside the runner of the optimised build.
tools/web-test.sh "$jobs"
step "web version"

finish_live
step "live tests, all done"
