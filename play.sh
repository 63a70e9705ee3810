#!/usr/bin/env bash
# Builds the game and starts it in the player's own directory, which no build writes into:
# ~/.local/share/bludiste, or the directory named as the argument or in $BLUDISTE_DIR.
# Usage: ./play.sh [PLAYER_DIR]
set -euo pipefail
cd "$(dirname "$0")"
tools/install-deps.sh play
# A first configure builds the game alone; a tree that ./test.sh configured keeps its tests.
testing=()
[ -f build/CMakeCache.txt ] || testing=(-DBUILD_TESTING=OFF)
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release "${testing[@]}" >/dev/null
cmake --build build -j "$(nproc)" --target bludiste
dir="$(tools/prepare-player-dir.sh build "$@")"
echo "Playing in $dir"
exec "$dir/bludiste"
