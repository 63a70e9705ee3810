#!/usr/bin/env bash
# CPU the real game uses while it idles in the main menu (or, with "play", while a game
# runs with nobody steering), under a virtual X server: user + system time from
# /proc/PID/stat, as a percentage of one core.
# Usage: bench/cpu_menu.sh [GAME] [SECONDS] [menu|play]   (default build/game/bludiste 10 menu)
set -u

game="${1:-$(dirname "$0")/../build/game/bludiste}"
seconds="${2:-10}"
mode="${3:-menu}"
fail() { echo "cpu_menu: $*" >&2; exit 1; }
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

# Skip the two title screens ("x" means nothing to the menu), let the menu fade in.
for _ in 1 2 3; do sleep 1.5; xdotool key --window "$window" x 2>/dev/null; done
sleep 3
if [ "$mode" = play ]; then
    # "s" starts a game at once; its screen fades in and the ready banners pass.
    xdotool key --window "$window" s 2>/dev/null
    sleep 4
fi

ticks() { awk '{ print $14 + $15 }' "/proc/$game_pid/stat"; }
hz="$(getconf CLK_TCK)"
t0="$(ticks)"; s0="$(date +%s.%N)"
sleep "$seconds"
t1="$(ticks)"; s1="$(date +%s.%N)"
what="idling in the menu"
[ "$mode" = play ] && what="playing"
awk -v t="$((t1 - t0))" -v hz="$hz" -v a="$s0" -v b="$s1" -v m="$what" \
    'BEGIN { printf "cpu_menu: %.1f %% of one core, %s (%.1f s)\n", 100 * t / hz / (b - a), m, b - a }'
[ "$mode" = play ] && { xdotool key --window "$window" Escape 2>/dev/null; sleep 2; }
xdotool key --window "$window" k 2>/dev/null
sleep 3
xdotool key --window "$window" x 2>/dev/null
