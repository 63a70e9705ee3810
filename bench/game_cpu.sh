#!/usr/bin/env bash
# Processor time of the real game and its X server together, each under a virtual X
# server of its own (no graphics card), as a percentage of one core (user + system time
# from /proc/PID/stat), beside an anchor measured over the very same seconds: a DOS
# emulator (Debian's dosbox) running the 7-byte program b4 01 cd 16 74 fa c3, which polls
# the keyboard BIOS as the original's menus do, with its own X server.
# Usage: bench/game_cpu.sh [GAME] [SECONDS] [CASE...]   (default build/game/bludiste 10, all)
#   menu   idling in the main menu, window at scale 1 (also its resident memory, threads)
#   play1  playing (a new game, an arrow key every second), window at scale 1
#   play2  playing in the window a 1920 x 1080 desktop opens (scale 2)
#   full2  playing in full screen on a 1920 x 1080 desktop (scale 2)
#   full3  playing in full screen on a 2560 x 1440 desktop (scale 3)
#   fill   playing in full screen on 1920 x 1080, filling it (BLUDISTE_SCALE=fill)
# Full screen needs a window manager (openbox). Without dosbox the anchor is left out.
# With PERF=1 each case's sampled seconds are recorded with perf into ./game_cpu-CASE.perf.
set -u

game="${1:-$(dirname "$0")/../build/game/bludiste}"
seconds="${2:-10}"
shift $(($# < 2 ? $# : 2))
cases=("$@")
[ ${#cases[@]} -gt 0 ] || cases=(menu play1 play2 full3 fill)
here="$(cd "$(dirname "$0")" && pwd)"
fail() { echo "game_cpu: $*" >&2; exit 1; }
command -v Xvfb >/dev/null 2>&1 || fail "Xvfb is not installed"
hz="$(getconf CLK_TCK)"
ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat" 2>/dev/null || echo 0; }
percent() { awk -v t="$1" -v hz="$hz" -v s="$2" 'BEGIN { printf "%.2f", 100 * t / hz / s }'; }

# ---- the anchor, running through every case ----
anchor_dir="$(mktemp -d "${TMPDIR:-/tmp}/bludiste-anchor-XXXXXX")"
anchor_pid=""; anchor_x=""
stop_anchor() {
    [ -n "$anchor_pid" ] && kill "$anchor_pid" 2>/dev/null
    [ -n "$anchor_x" ] && kill "$anchor_x" 2>/dev/null
    wait 2>/dev/null
    rm -rf "$anchor_dir"
}
trap stop_anchor EXIT
if command -v dosbox >/dev/null 2>&1; then
    mkdir "$anchor_dir/c"
    printf '\xb4\x01\xcd\x16\x74\xfa\xc3' >"$anchor_dir/c/POLL.COM"
    printf '[mixer]\nnosound=true\n[autoexec]\nmount c "%s"\nc:\nPOLL.COM\n' "$anchor_dir/c" >"$anchor_dir/anchor.conf"
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$anchor_dir/display" >/dev/null 2>&1 &
    anchor_x=$!
    for _ in $(seq 50); do [ -s "$anchor_dir/display" ] && break; sleep 0.1; done
    DISPLAY=":$(head -n1 "$anchor_dir/display")" SDL_AUDIODRIVER=dummy HOME="$anchor_dir" \
        dosbox -conf "$anchor_dir/anchor.conf" >"$anchor_dir/log" 2>&1 &
    anchor_pid=$!
    sleep 3
    kill -0 "$anchor_pid" 2>/dev/null || { echo "game_cpu: dosbox did not start; no anchor"; anchor_pid=""; }
else
    echo "game_cpu: dosbox is not installed; no anchor"
fi

printf 'game_cpu: %s s a case, %% of one core\n' "$seconds"
printf '%-6s %-10s %7s %7s %7s   %9s %7s %7s\n' case window game X both emulator X both

# ---- one case in a virtual X server of its own ----
run_case() {
    local name="$1" screen="1024x768" wm=0 full=0 play=1
    case "$name" in
        menu) play=0 ;;
        play1) ;;
        play2) screen=1920x1080 ;;
        full2) screen=1920x1080; wm=1; full=1 ;;
        full3) screen=2560x1440; wm=1; full=1 ;;
        fill) screen=1920x1080; wm=1; full=1; export BLUDISTE_SCALE=fill ;;
        *) fail "unknown case $name" ;;
    esac
    XVFB_SCREEN="$screen" XVFB_WM="$wm" . "$here/../tests/xvfb_session.sh"
    start_game
    # The two title screens ("x" means nothing to the menu), then the menu fades in.
    for _ in 1 2 3; do sleep 1.5; press x; done
    sleep 3
    if [ "$play" = 1 ]; then
        press s      # a new game: its screen fades in and the ready banners pass
        sleep 5
    fi
    if [ "$full" = 1 ]; then
        press alt+Return
        sleep 2
    fi
    local geometry
    geometry="$(xdotool getwindowgeometry "$window" 2>/dev/null | awk '/Geometry/ { print $2 }')"

    local perf_pid=""
    if [ "${PERF:-0}" = 1 ] && command -v perf >/dev/null 2>&1; then
        perf record -g -o "game_cpu-$name.perf" -p "$game_pid" >/dev/null 2>&1 &
        perf_pid=$!
    fi
    local g0 x0 a0 ax0 s0 g1 x1 a1 ax1 s1
    g0="$(cpu_ticks)"; x0="$(x_ticks)"; s0="$(date +%s.%N)"
    a0="$([ -n "$anchor_pid" ] && ticks "$anchor_pid" || echo 0)"
    ax0="$([ -n "$anchor_pid" ] && ticks "$anchor_x" || echo 0)"
    local arrows=(Right Down Left Up Right Down Down Left)
    for ((i = 0; i < seconds; ++i)); do
        [ "$play" = 1 ] && press "${arrows[i % ${#arrows[@]}]}"
        sleep 1
    done
    g1="$(cpu_ticks)"; x1="$(x_ticks)"; s1="$(date +%s.%N)"
    a1="$([ -n "$anchor_pid" ] && ticks "$anchor_pid" || echo 0)"
    ax1="$([ -n "$anchor_pid" ] && ticks "$anchor_x" || echo 0)"
    [ -n "$perf_pid" ] && { kill -INT "$perf_pid"; wait "$perf_pid" 2>/dev/null; }
    local span
    span="$(awk -v a="$s0" -v b="$s1" 'BEGIN { print b - a }')"
    local anchor="        -       -       -"
    [ -n "$anchor_pid" ] && anchor="$(printf '%9s %7s %7s' "$(percent $((a1 - a0)) "$span")" \
        "$(percent $((ax1 - ax0)) "$span")" "$(percent $((a1 - a0 + ax1 - ax0)) "$span")")"
    printf '%-6s %-10s %7s %7s %7s   %s\n' "$name" "${geometry:-?}" "$(percent $((g1 - g0)) "$span")" \
        "$(percent $((x1 - x0)) "$span")" "$(percent $((g1 - g0 + x1 - x0)) "$span")" "$anchor"
    if [ "$name" = menu ]; then
        awk '/^VmRSS|^Threads/ { printf "%s %s %s  ", $1, $2, $3 } END { print "" }' "/proc/$game_pid/status" |
            sed 's/^/       game in the menu: /'
    fi
    [ "$play" = 1 ] && { press Escape; sleep 2; }
    press k; sleep 3
    press x
}

for c in "${cases[@]}"; do
    ( run_case "$c" )
done
