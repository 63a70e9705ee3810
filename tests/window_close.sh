#!/usr/bin/env bash
# The game window closed again and again, as a player closes it, with the game on a
# pseudo-terminal (as a terminal window gives it): from the menu, in play and after full
# screen, in turn. Every run must end with status 0, the exit banner and notice as the end
# of its terminal output, and (where the program directory can be put on a user-space
# file system that calls itself sshfs, which the game takes for a network drive) an end
# record in the usage log for every start record. The close is the window manager's (Alt+F4 under openbox) when
# openbox is installed, else the host's close request (the signal SDL turns into it).
# Usage: window_close.sh GAME [TIMES] [BUSY]
#   TIMES closes (default 3), with BUSY processes keeping the processor busy (default 0).
set -u

game="${1:?usage: window_close.sh GAME [TIMES] [BUSY]}"
times="${2:-3}"
busy="${3:-0}"
fail() { echo "window_close: FAIL: $*" >&2; exit 1; }
skip() { echo "window_close: $*; skipped"; exit 77; }

if ! command -v Xvfb >/dev/null 2>&1 || ! command -v script >/dev/null 2>&1; then
    echo "window_close: Xvfb or script is not installed; skipped"
    exit 77
fi
. "$(dirname "$0")/xvfb_session.sh"

busy_pids=()
mounted=""
finish() {
    for p in "${busy_pids[@]}"; do kill "$p" 2>/dev/null; done
    [ -n "$mounted" ] && fusermount -u "$mounted" 2>/dev/null
    cleanup
}
trap finish EXIT

# The usage log is kept only on a network drive.
dir="$work/game"
if command -v bindfs >/dev/null 2>&1 && mkdir "$work/share" && bindfs -o subtype=sshfs "$work/game" "$work/share" 2>/dev/null; then
    mounted="$work/share"
    dir="$work/share"
fi

closer="signal"
start_window_manager && closer="window manager"

for ((i = 0; i < busy; ++i)); do
    sh -c 'while :; do :; done' &
    busy_pids+=($!)
done

# The game on a pseudo-terminal; its terminal output goes to $work/typescript.
start_on_terminal() {
    rm -f "$work/typescript"
    script -qefc "cd '$dir' && exec './$(basename "$game")'" "$work/typescript" \
        </dev/null >/dev/null 2>&1 &
    game_pid=$!
    window=""
    for _ in $(seq 300); do
        window="$(xdotool search --name 'Bludi' 2>/dev/null | head -n1)"
        [ -n "$window" ] && break
        kill -0 "$game_pid" 2>/dev/null || fail "the game ended before its window opened: $(cat "$work/typescript")"
        sleep 0.2
    done
    [ -n "$window" ] || fail "no game window within 60 s"
}

close_window() {
    if [ "$closer" = "window manager" ]; then
        xdotool windowactivate --sync "$window" 2>/dev/null
        xdotool key alt+F4 2>/dev/null
    else
        local child
        child="$(pgrep -P "$game_pid" | head -n1)"
        [ -n "$child" ] && kill -TERM "$child"
    fi
}

# Events of the usage log: the last byte of each 69-byte record, scrambled with the
# record's running key (0x6D + 68): 0xB0 is a start (1), 0xB3 an end (2).
log_events() {
    local log="$dir/PROVOZ.LOG"
    [ -f "$log" ] || return 0
    od -An -tu1 -v -w69 "$log" | awk '{ print $69 == 176 ? 1 : $69 == 179 ? 2 : "?" }'
}

scenarios=(menu play full)
for ((round = 1; round <= times; ++round)); do
    what="${scenarios[(round - 1) % 3]}"
    # A window manager that has gone (it is not ours to test) is started again.
    if [ "$closer" = "window manager" ] && ! kill -0 "$wm_pid" 2>/dev/null; then
        echo "window_close: the window manager had ended before close $round; started again" >&2
        start_window_manager
    fi
    start_on_terminal
    for _ in 1 2 3; do sleep 1.2; press x; done
    sleep 2
    # The window keeps its minimum size whichever renderer was chosen: the window manager
    # is told it, and (with one) a smaller size asked for is refused.
    if [ "$what" = menu ] && command -v xprop >/dev/null 2>&1; then
        xprop -id "$window" WM_NORMAL_HINTS | grep -q "minimum size: 640 by 480" ||
            fail "close $round: no minimum size of 640 x 480: $(xprop -id "$window" WM_NORMAL_HINTS)"
        if [ "$closer" = "window manager" ]; then
            xdotool windowsize "$window" 300 200 2>/dev/null
            sleep 0.5
            geometry="$(xdotool getwindowgeometry "$window" | sed -n 's/.*Geometry: //p')"
            [ "${geometry%x*}" -ge 640 ] && [ "${geometry#*x}" -ge 480 ] ||
                fail "close $round: the window was shrunk to $geometry"
        fi
    fi
    case "$what" in
    play) press s; sleep 2.5 ;;
    full) xdotool key --window "$window" alt+Return 2>/dev/null; sleep 1 ;;
    esac
    close_window
    deadline=$((SECONDS + 20))
    while kill -0 "$game_pid" 2>/dev/null && [ $SECONDS -lt $deadline ]; do
        sleep 0.2
        # The close may land before the window manager has the window in focus.
        [ $((SECONDS % 4)) -eq 0 ] && close_window
    done
    kill -0 "$game_pid" 2>/dev/null && fail "close $round ($what): the game did not end"
    wait "$game_pid"
    status=$?
    game_pid=""
    out="$(tr -d '\r' <"$work/typescript" | sed 's/\x1b\[[0-9;]*[a-zA-Z]//g')"
    [ "$status" -eq 0 ] || fail "close $round ($what): status $status; output: $out"
    rows="$(printf '%s\n' "$out" | grep -v '^ *$' | tail -n 2)"
    [ "$(printf '%s\n' "$rows" | wc -l)" -eq 2 ] || fail "close $round ($what): no banner and notice: $out"
    grep -q "X Error" <<<"$out" && fail "close $round ($what): $out"
    if [ -n "$mounted" ]; then
        starts="$(log_events | grep -c '^1$')"
        ends="$(log_events | grep -c '^2$')"
        [ "$starts" -eq "$round" ] && [ "$ends" -eq "$round" ] ||
            fail "close $round ($what): the usage log holds $starts starts and $ends ends"
    fi
done

record="no usage log (no user-space file system)"
[ -n "$mounted" ] && record="an end record for each"
echo "window_close: ok: $times closes by the $closer, $busy busy processes: status 0, banner and notice, $record"
exit 0
