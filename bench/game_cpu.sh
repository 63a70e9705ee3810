#!/usr/bin/env bash
# CPU the real game uses while a game is played, under a virtual X server: a new game is
# started with "s", then steered with an arrow key every second while user + system time
# is sampled from /proc/PID/stat, as a percentage of one core.
# Usage: bench/game_cpu.sh [GAME] [SECONDS]   (default build/game/bludiste 10)
# With PERF=1 the sampled seconds are also recorded with perf into ./game_cpu.perf.
set -u

game="${1:-$(dirname "$0")/../build/game/bludiste}"
seconds="${2:-10}"
fail() { echo "game_cpu: $*" >&2; exit 1; }
command -v Xvfb >/dev/null 2>&1 || fail "Xvfb is not installed"
command -v xdotool >/dev/null 2>&1 || fail "xdotool is not installed"
[ -x "$game" ] || fail "no game binary at $game (build it first)"

work="$(mktemp -d "${TMPDIR:-/tmp}/bludiste-bench-XXXXXX")"
xvfb_pid=""
game_pid=""
cleanup() {
    [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
    wait 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

mkdir "$work/game"
cp -p "$(dirname "$game")"/* "$work/game/" 2>/dev/null
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || fail "Xvfb did not start"
export DISPLAY=":$(head -n1 "$work/display")"
export SDL_AUDIODRIVER=dummy

(cd "$work/game" && exec "./$(basename "$game")") >/dev/null 2>&1 </dev/null &
game_pid=$!
window="$(timeout 30 xdotool search --sync --name 'Bludi' 2>/dev/null | head -n1)"
[ -n "$window" ] || fail "no game window"
press() { xdotool key --window "$window" "$1" 2>/dev/null; }

# The two title screens ("x" means nothing to the menu), the menu, then a new game and
# its ready banners.
for _ in 1 2 3; do sleep 1.5; press x; done
sleep 3
press s
sleep 5

perf_pid=""
if [ "${PERF:-0}" = 1 ] && command -v perf >/dev/null 2>&1; then
    perf record -g -o game_cpu.perf -p "$game_pid" >/dev/null 2>&1 &
    perf_pid=$!
fi
ticks() { awk '{ print $14 + $15 }' "/proc/$game_pid/stat"; }
hz="$(getconf CLK_TCK)"
t0="$(ticks)"; s0="$(date +%s.%N)"
arrows=(Right Down Left Up Right Down Down Left)
for ((i = 0; i < seconds; ++i)); do
    press "${arrows[i % ${#arrows[@]}]}"
    sleep 1
done
t1="$(ticks)"; s1="$(date +%s.%N)"
[ -n "$perf_pid" ] && { kill -INT "$perf_pid"; wait "$perf_pid" 2>/dev/null; }
awk -v t="$((t1 - t0))" -v hz="$hz" -v a="$s0" -v b="$s1" \
    'BEGIN { printf "game_cpu: %.1f %% of one core while playing (%.1f s)\n", 100 * t / hz / (b - a), b - a }'

press Escape; sleep 2
press k; sleep 3
press x
