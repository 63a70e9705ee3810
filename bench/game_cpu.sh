#!/usr/bin/env bash
# Processor time of the real game under a virtual X server, as a percentage of one core
# (user + system time from /proc/PID/stat): idling in the main menu ("menu"), or playing
# ("play": a new game started with "s", steered with an arrow key every second).
# Usage: bench/game_cpu.sh [GAME] [SECONDS] [menu|play]   (default build/game/bludiste 10 play)
# With PERF=1 the sampled seconds are also recorded with perf into ./game_cpu.perf.
set -u

game="${1:-$(dirname "$0")/../build/game/bludiste}"
seconds="${2:-10}"
mode="${3:-play}"
fail() { echo "game_cpu: $*" >&2; exit 1; }
. "$(dirname "$0")/../tests/xvfb_session.sh"

start_game
# The two title screens ("x" means nothing to the menu), then the menu fades in.
for _ in 1 2 3; do sleep 1.5; press x; done
sleep 3
if [ "$mode" = play ]; then
    press s      # a new game: its screen fades in and the ready banners pass
    sleep 5
fi

perf_pid=""
if [ "${PERF:-0}" = 1 ] && command -v perf >/dev/null 2>&1; then
    perf record -g -o game_cpu.perf -p "$game_pid" >/dev/null 2>&1 &
    perf_pid=$!
fi
hz="$(getconf CLK_TCK)"
t0="$(cpu_ticks)"; s0="$(date +%s.%N)"
arrows=(Right Down Left Up Right Down Down Left)
for ((i = 0; i < seconds; ++i)); do
    [ "$mode" = play ] && press "${arrows[i % ${#arrows[@]}]}"
    sleep 1
done
t1="$(cpu_ticks)"; s1="$(date +%s.%N)"
[ -n "$perf_pid" ] && { kill -INT "$perf_pid"; wait "$perf_pid" 2>/dev/null; }
what="idling in the menu"
[ "$mode" = play ] && what="playing"
awk -v t="$((t1 - t0))" -v hz="$hz" -v a="$s0" -v b="$s1" -v m="$what" \
    'BEGIN { printf "game_cpu: %.1f %% of one core %s (%.1f s)\n", 100 * t / hz / (b - a), m, b - a }'

[ "$mode" = play ] && { press Escape; sleep 2; }
press k; sleep 3
press x
