#!/usr/bin/env bash
# Processor time of the real game and of the virtual X server it draws on, as percentages
# of one core (user + system time from /proc/PID/stat), with the game's resident memory and
# threads (/proc/PID/status): idling in the main menu ("menu"), or playing ("play": a new
# game started with "s", steered with an arrow key every second).
# Usage: bench/game_cpu.sh [GAME] [SECONDS] [menu|play]   (default build/game/bludiste 10 play)
# With PERF=1 the sampled seconds are also recorded with perf into ./game_cpu.perf.
set -u

game="${1:-$(dirname "$0")/../build/game/bludiste}"
seconds="${2:-10}"
mode="${3:-play}"
fail() { echo "game_cpu: $*" >&2; exit 1; }
. "$(dirname "$0")/../tests/xvfb_session.sh"

wm="no window manager"
start_window_manager && wm="openbox"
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
t0="$(cpu_ns "$game_pid")"; x0="$(cpu_ns "$xvfb_pid")"; s0="$(date +%s.%N)"
arrows=(Right Down Left Up Right Down Down Left)
for ((i = 0; i < seconds; ++i)); do
    [ "$mode" = play ] && press "${arrows[i % ${#arrows[@]}]}"
    sleep 1
done
t1="$(cpu_ns "$game_pid")"; x1="$(cpu_ns "$xvfb_pid")"; s1="$(date +%s.%N)"
memory="$(awk '/^VmRSS/ { rss = $2 } /^Threads/ { threads = $2 } END { printf "%.1f MB resident, %d threads", rss / 1024, threads }' "/proc/$game_pid/status")"
[ -n "$perf_pid" ] && { kill -INT "$perf_pid"; wait "$perf_pid" 2>/dev/null; }
what="idling in the menu"
[ "$mode" = play ] && what="playing"
awk -v t="$((t1 - t0))" -v x="$((x1 - x0))" -v hz=1000000000 -v a="$s0" -v b="$s1" -v m="$what" -v mem="$memory" -v wm="$wm" \
    'BEGIN { printf "game_cpu: %.2f %% of one core %s, X server %.2f %%, together %.2f %% (%.1f s, %s); %s\n",
             100 * t / hz / (b - a), m, 100 * x / hz / (b - a), 100 * (t + x) / hz / (b - a), b - a, wm, mem }'

[ "$mode" = play ] && { press Escape; sleep 2; }
press k; sleep 3
press x
