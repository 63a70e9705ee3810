#!/usr/bin/env bash
# Builds the game and starts it in the player's own directory, which no build writes into:
# ~/.local/share/bludiste, or the directory named as the argument or in $BLUDISTE_DIR. The
# game itself prepares that directory from the build's data files (bludiste --help).
# Usage: ./play.sh [PLAYER_DIR]
set -euo pipefail
[ $# -gt 0 ] && export BLUDISTE_DIR="$(realpath -m "$1")"
cd "$(dirname "$0")"
tools/install-deps.sh play
# A first configure builds the game alone; a tree that ./test.sh configured keeps its tests.
testing=()
[ -f build/CMakeCache.txt ] || testing=(-DBUILD_TESTING=OFF)
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release "${testing[@]}" >/dev/null
cmake --build build -j "$(nproc)" --target bludiste
dir="$(build/game/bludiste --prepare)"
echo "Playing in $dir"
exec build/game/bludiste
