#!/usr/bin/env bash
# Records the checked-in test game again with the real game: the three test levels,
# played in a virtual X server along tests/recordings/three-levels.route with --record. It
# replaces tests/recordings/three-levels.rec and what the game left behind, its
# screenshots and its level set with the new high score (tests/recordings/three-levels/),
# after checking that the runner's replay gives the same. Run it when a change of the
# game's screens, rules or data files makes the replay test find that the game has gone
# its own way (and look at the new screenshots before committing them).
# Usage: tools/record-test-game.sh [BUILD_DIR]   (default: build)
set -u
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build}"
game="$build/game/bludiste"
runner="$build/bludiste-run"
level_set="$build/tests/level-sets/THREE.BLD"
fail() { echo "record-test-game: $*" >&2; exit 1; }
[ -s "$level_set" ] || fail "no test level set at $level_set (build the tests first)"
[ -x "$runner" ] || fail "no runner at $runner (build it first)"

. "$root/tests/xvfb_session.sh"
. "$root/tests/xvfb_route.sh"

cp "$level_set" "$work/game/BLUDISTE.BLD"
mkdir "$work/start" "$work/replay" "$work/out"
cp "$work/game/"*.* "$work/start/"
start_game --record three-levels.rec
play_route "$root/tests/recordings/three-levels.route"
for _ in $(seq 150); do kill -0 "$game_pid" 2>/dev/null || break; sleep 0.2; done
kill -0 "$game_pid" 2>/dev/null && fail "the game did not end"
wait "$game_pid" || fail "the game ended with status $?: $(cat "$work/stderr")"
game_pid=""

cp "$work/start/"* "$work/replay/"
"$runner" --dir "$work/replay" --replay "$work/game/three-levels.rec" --out "$work/out" ||
    fail "the replay of the new recording failed"
for f in "$work/game/"snimek-*.png; do
    cmp -s "$f" "$work/out/$(basename "$f")" || fail "the replay's $(basename "$f") differs"
done
cmp -s "$work/game/BLUDISTE.BLD" "$work/replay/BLUDISTE.BLD" || fail "the replay's level set differs"
cmp -s "$work/game/BLUDISTE.BLD" "$work/start/BLUDISTE.BLD" && fail "the game entered no high score"

expected="$root/tests/recordings/three-levels"
rm -rf "$expected"
mkdir -p "$expected"
cp "$work/game/three-levels.rec" "$root/tests/recordings/three-levels.rec"
cp "$work/game/"snimek-*.png "$work/game/BLUDISTE.BLD" "$expected/"
echo "record-test-game: recorded $(ls "$expected" | grep -c png) screenshots into $expected"
