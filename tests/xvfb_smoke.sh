#!/usr/bin/env bash
# The real game in a virtual X server, driven by real key events: the title screens are
# skipped, the menu's last entry is chosen with "k", a key ends the exit animation; the
# game must end with status 0 and leave its exit banner and notice on the terminal.
# A second run is ended in the middle of its title screens by the host's close request
# (the signal SDL turns into it) and must end the same way.
# Usage: xvfb_smoke.sh GAME   (the game binary, its data files beside it)
set -u

game="${1:?usage: xvfb_smoke.sh GAME}"
fail() { echo "xvfb_smoke: FAIL: $*" >&2; exit 1; }

if ! command -v Xvfb >/dev/null 2>&1; then
    echo "xvfb_smoke: Xvfb is not installed; skipped"
    exit 0
fi
. "$(dirname "$0")/xvfb_session.sh"
# In a sanitizer build: the display and bus libraries the window needs keep memory to
# the end (some are unloaded before the leak check can name them); the game's own memory
# is checked by the unit tests and the scripted runs.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"

# The game has ended by itself with status 0 and left the banner and the notice as the
# end of its output.
check_end() {
    local deadline=$((SECONDS + 10))
    while kill -0 "$game_pid" 2>/dev/null && [ $SECONDS -lt $deadline ]; do sleep 0.2; done
    if kill -0 "$game_pid" 2>/dev/null; then
        fail "$1: the game did not end; stdout: $(cat "$work/stdout")"
    fi
    wait "$game_pid"
    local status=$?
    game_pid=""
    [ "$status" -eq 0 ] || fail "$1: exit status $status; stderr: $(cat "$work/stderr")"
    # The final text screen is the end of the output: the banner (row 0), the notice (row 1).
    local plain rows banner
    plain="$(sed 's/\x1b\[[0-9;]*m//g' "$work/stdout")"
    rows="$(printf '%s\n' "$plain" | tail -n 2)"
    banner="$(printf '%s\n' "$rows" | head -n1)"
    notice="$(printf '%s\n' "$rows" | tail -n1)"
    [ -n "${banner// /}" ] || fail "$1: no exit banner; stdout: $plain"
    [ -n "${notice// /}" ] || fail "$1: no exit notice; stdout: $plain"
}

start_game
# "x" ends a title screen and means nothing to the menu.
for _ in 1 2 3 4; do
    sleep 1.5
    press x
done
# "k" chooses the menu's last entry, and any key ends the exit animation after it. On a
# loaded machine the menu may still be fading in (keys are dropped then), so "k" is
# pressed again until the game has gone.
for _ in $(seq 30); do
    sleep 1
    kill -0 "$game_pid" 2>/dev/null || break
    press k
done
check_end "the menu's last entry"

start_game
sleep 1.5
kill -TERM "$game_pid"
check_end "the window closed"

echo "xvfb_smoke: ok: the game ended with status 0; notice: $notice"
exit 0
