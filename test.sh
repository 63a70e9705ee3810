#!/usr/bin/env bash
# Builds everything and runs all tests: an optimised build, then the same suite under
# AddressSanitizer and UndefinedBehaviorSanitizer; compiler warnings are errors in both.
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
# The web version in headless Chromium, beside the runner of the optimised build.
tools/web-test.sh "$jobs"
