#!/usr/bin/env bash
# Builds the web version into build-web/page: the native generators in build/ first (the
# texts, the font, the data files and the icon), then the program with emscripten.
# Usage: tools/build-web.sh [JOBS]
set -euo pipefail
cd "$(dirname "$0")/.."
jobs="${1:-$(nproc)}"
# A first configure builds the generators alone (no GoogleTest needed); a tree that
# ./test.sh configured keeps its tests.
testing=()
[ -f build/CMakeCache.txt ] || testing=(-DBUILD_TESTING=OFF)
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release "${testing[@]}" >/dev/null
cmake --build build -j "$jobs" --target game_data icon
# Debian's emscripten finds its JavaScript modules only through NODE_PATH.
export NODE_PATH=/usr/share/nodejs
emcmake cmake -S . -B build-web -DCMAKE_BUILD_TYPE=Release -DBLUDISTE_NATIVE_BUILD="$PWD/build" >/dev/null
cmake --build build-web -j "$jobs"
