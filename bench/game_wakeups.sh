#!/usr/bin/env bash
# Wake-ups and system calls a second of the real game, all its threads counted, beside its
# processor time and the X server's, each case in a virtual X server of its own:
#   menu   the main menu, where nothing moves
#   slider the settings screen with the speed slider taken (its knob blinks)
#   line   the settings screen with the level set's name taken (its cursor blinks)
#   play   playing (a new game, an arrow key every second)
# Wake-ups are the threads' context switches (voluntary and not, /proc/PID/task/*/status)
# over SECONDS without any tracer; then the same stretch again under strace -f -c for the
# system calls by name. "frame" is a displayed frame (59.94 a second).
# The sound goes to SDL's driver in SDL_AUDIODRIVER (default: dummy, which keeps a device's
# pace; unset it to use the host's sound system).
# Usage: bench/game_wakeups.sh [GAME] [SECONDS] [CASE...]   (default build/game/bludiste 10, all)
set -u

game="${1:-$(dirname "$0")/../build/game/bludiste}"
seconds="${2:-10}"
shift $(($# < 2 ? $# : 2))
cases=("$@")
[ ${#cases[@]} -gt 0 ] || cases=(menu slider line play)
here="$(cd "$(dirname "$0")" && pwd)"
fail() { echo "game_wakeups: $*" >&2; exit 1; }
command -v Xvfb >/dev/null 2>&1 || fail "Xvfb is not installed"
command -v strace >/dev/null 2>&1 || fail "strace is not installed"
driver="${SDL_AUDIODRIVER-dummy}"
hz="$(getconf CLK_TCK)"

switches() {
    cat /proc/"$1"/task/*/status 2>/dev/null |
        awk '/^(voluntary|nonvoluntary)_ctxt_switches/ { n += $2 } END { print n + 0 }'
}
# The main thread's share of them.
main_switches() {
    awk '/^(voluntary|nonvoluntary)_ctxt_switches/ { n += $2 } END { print n + 0 }' "/proc/$1/status" 2>/dev/null
}
ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat" 2>/dev/null || echo 0; }
per() { awk -v n="$1" -v s="$2" 'BEGIN { printf "%.1f", n / s }'; }

printf 'game_wakeups: %s s a case, sound driver %s\n' "$seconds" "${driver:-of the host}"
printf '%-7s %8s %9s %8s %8s %8s %8s %8s  %s\n' case threads wakeups/s "/frame" "main/s" calls/s "game %" "X %" "busiest calls a second"

run_case() {
    local which="$1"
    . "$here/../tests/xvfb_session.sh"
    if [ -n "$driver" ]; then export SDL_AUDIODRIVER="$driver"; else unset SDL_AUDIODRIVER; fi
    start_game
    for _ in 1 2 3; do sleep 1.5; press x; done
    sleep 3
    case "$which" in
        menu) ;;
        slider) press n; sleep 2; press r; sleep 1 ;;   # the settings, then the speed slider
        line) press n; sleep 2; press s; sleep 1 ;;     # the settings, then the set's name
        play) press s; sleep 5 ;;
        *) fail "unknown case $which" ;;
    esac
    sleep 1
    local arrows=(Right Down Left Up Right Down Down Left)
    keys() { for ((i = 0; i < seconds; ++i)); do
        [ "$which" = play ] && press "${arrows[i % ${#arrows[@]}]}"
        sleep 1
    done; }
    local w0 w1 m0 m1 g0 g1 x0 x1 s0 s1 span
    m0="$(main_switches "$game_pid")"
    w0="$(switches "$game_pid")"; g0="$(ticks "$game_pid")"; x0="$(ticks "$xvfb_pid")"; s0="$(date +%s.%N)"
    keys
    m1="$(main_switches "$game_pid")"
    w1="$(switches "$game_pid")"; g1="$(ticks "$game_pid")"; x1="$(ticks "$xvfb_pid")"; s1="$(date +%s.%N)"
    span="$(awk -v a="$s0" -v b="$s1" 'BEGIN { print b - a }')"
    local threads
    threads="$(ls /proc/"$game_pid"/task | wc -l)"
    strace -f -c -o "$work/strace.txt" -p "$game_pid" 2>/dev/null &
    local strace_pid=$!
    sleep 0.5
    local t0 t1
    t0="$(date +%s.%N)"
    keys
    t1="$(date +%s.%N)"
    kill -INT "$strace_pid"; wait "$strace_pid" 2>/dev/null
    local traced calls top
    traced="$(awk -v a="$t0" -v b="$t1" 'BEGIN { print b - a + 0.5 }')"
    calls="$(awk '/total$/ { print $(NF - 2) }' "$work/strace.txt")"
    top="$(awk -v s="$traced" '$NF != "total" && $1 ~ /^[0-9.]+$/ && NF >= 5 {
              n = ($(NF - 1) ~ /^[0-9]+$/ && NF == 6) ? $(NF - 2) : $4; print n, $NF }' "$work/strace.txt" |
           sort -rn | head -n 5 | awk -v s="$traced" '{ printf "%s %.0f  ", $2, $1 / s }')"
    local wps
    wps="$(per $((w1 - w0)) "$span")"
    printf '%-7s %8s %9s %8s %8s %8s %8s %8s  %s\n' "$which" "$threads" "$wps" \
        "$(awk -v w="$wps" 'BEGIN { printf "%.2f", w / 59.94 }')" "$(per $((m1 - m0)) "$span")" "$(per "${calls:-0}" "$traced")" \
        "$(awk -v t=$((g1 - g0)) -v hz="$hz" -v s="$span" 'BEGIN { printf "%.2f", 100 * t / hz / s }')" \
        "$(awk -v t=$((x1 - x0)) -v hz="$hz" -v s="$span" 'BEGIN { printf "%.2f", 100 * t / hz / s }')" "$top"
    [ -n "${KEEP_STRACE:-}" ] && cp "$work/strace.txt" "game_wakeups-$which.strace"
}

for c in "${cases[@]}"; do
    ( run_case "$c" )
done
