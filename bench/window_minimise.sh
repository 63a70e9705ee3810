#!/usr/bin/env bash
# The game minimised in the middle of play under a window manager (openbox), in a virtual
# X server: the processor time of the game and of the X server while it is minimised, how
# much of the window differs between just before the minimise and a second after its
# return, and whether the status bar (score, lives) is the same, beside the same run left
# playing instead.
# Usage: bench/window_minimise.sh [GAME] [SECONDS]   (default build/game/bludiste 10)
set -u

game="${1:-$(dirname "$0")/../build/game/bludiste}"
seconds="${2:-10}"
fail() { echo "window_minimise: $*" >&2; exit 1; }
command -v Xvfb >/dev/null 2>&1 || fail "Xvfb is not installed"
command -v xwd >/dev/null 2>&1 || fail "xwd (x11-apps) is not installed"
. "$(dirname "$0")/../tests/xvfb_session.sh"
start_window_manager || fail "openbox is not installed: nothing could minimise the window"

# The bytes of an xwd dump's pixels in the rows of the game's status bar (score, dots
# left, lives: the picture's top 40 of 480 rows).
status_bar() {
    local header=($(od -An -tu4 --endian=big -N100 -v "$1"))
    local offset=$((header[0] + header[19] * 12)) rows=$((header[5] * 40 / 480))
    tail -c +"$((offset + 1))" "$1" | head -c "$((rows * header[12]))"
}

# One run: play, a shot, SECONDS minimised (or not), back, a second later a shot.
run() {
    local minimise="$1"
    start_game
    xdotool mousemove 5 5 2>/dev/null          # the host pointer off the window
    for _ in 1 2 3; do sleep 1.5; press x; done
    sleep 3
    press s
    sleep 5
    xwd -id "$window" -silent >"$work/before.xwd"
    local t0 x0 s0 t1 x1 s1
    # Minimised, the game closes its sound device (and its thread) first.
    [ "$minimise" = 1 ] && xdotool windowminimize "$window"
    sleep 0.5
    t0="$(cpu_ns "$game_pid")"; x0="$(cpu_ns "$xvfb_pid")"; s0="$(date +%s.%N)"
    sleep "$seconds"
    t1="$(cpu_ns "$game_pid")"; x1="$(cpu_ns "$xvfb_pid")"; s1="$(date +%s.%N)"
    [ "$minimise" = 1 ] && xdotool windowactivate "$window"
    sleep 1
    xwd -id "$window" -silent >"$work/after.xwd"
    local changed status="the same"
    changed="$(cmp -l "$work/before.xwd" "$work/after.xwd" | wc -l)"
    cmp -s <(status_bar "$work/before.xwd") <(status_bar "$work/after.xwd") || status="changed"
    local what="minimised"
    [ "$minimise" = 1 ] || what="left playing"
    awk -v t="$((t1 - t0))" -v x="$((x1 - x0))" -v a="$s0" -v b="$s1" -v w="$what" -v c="$changed" -v st="$status" \
        -v n="$(stat -c %s "$work/after.xwd")" \
        'BEGIN { printf "window_minimise: %s %.1f s: game %.3f %% of one core, X server %.3f %%; " \
                        "a second after: %.2f %% of the window'\''s bytes differ from before, the status bar (score, lives) %s\n",
                 w, b - a, 100 * t / 1e9 / (b - a), 100 * x / 1e9 / (b - a), 100 * c / n, st }'
    kill "$game_pid" 2>/dev/null
    wait "$game_pid" 2>/dev/null
    game_pid=""
}

run 1
run 0
