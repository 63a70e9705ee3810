#!/usr/bin/env bash
# Builds everything and runs all tests: an optimised build, then the same suite under
# AddressSanitizer and UndefinedBehaviorSanitizer, then a short run of every fuzz target
# (where clang with libFuzzer is there), then the web version in headless Chromium;
# compiler warnings are errors in all of them.
set -euo pipefail
cd "$(dirname "$0")"
tools/install-deps.sh test
jobs="$(nproc)"
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=ON -DBLUDISTE_WERROR=ON >/dev/null
cmake --build build -j "$jobs"
ctest --test-dir build --output-on-failure -j "$jobs"
cmake -S . -B build-san -DCMAKE_BUILD_TYPE=Debug -DBLUDISTE_SANITIZE=ON -DBUILD_TESTING=ON \
  -DBLUDISTE_WERROR=ON >/dev/null
cmake --build build-san -j "$jobs"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build-san --output-on-failure -j "$jobs"

# The fuzz targets need clang and its libFuzzer runtime; without them this step is skipped.
probe="$(mktemp -d)"
if command -v clang++ >/dev/null 2>&1 &&
   echo 'extern "C" int LLVMFuzzerTestOneInput(const unsigned char*, unsigned long) { return 0; }' |
   clang++ -x c++ -fsanitize=fuzzer,address,undefined - -o "$probe/probe" >/dev/null 2>&1; then
  rm -rf "$probe"
  cmake -S . -B build-fuzz -DCMAKE_CXX_COMPILER=clang++ -DBLUDISTE_FUZZ=ON \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBLUDISTE_WERROR=ON >/dev/null
  cmake --build build-fuzz -j "$jobs"
  ctest --test-dir build-fuzz --output-on-failure -j "$jobs"
else
  rm -rf "$probe"
  echo "test.sh: no clang with libFuzzer here, the fuzz targets' short runs are skipped"
fi

# The web version in headless Chromium, beside the runner of the optimised build.
tools/web-test.sh "$jobs"
