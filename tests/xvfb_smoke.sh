#!/usr/bin/env bash
# The real game in a virtual X server, driven by real key events: "k" is pressed until the
# game has gone (it ends each title screen, chooses the menu's last entry and ends the exit
# animation); the game must end with status 0, leave its exit banner and notice on the
# terminal, and nothing on the standard error, however talkative the graphics libraries
# are asked to be. A second run is ended in its first title screen by the host's close
# request (the signal SDL turns into it) and must end the same way. A third run lacks a
# data file: status 2, the notice of a missing file, and one line on the standard error
# naming the file and the directory searched. The screenshot key F12, pressed twice in the
# first title screen, leaves the screen as it is and writes snimek-0001.png and
# snimek-0002.png, the very bytes the runner's shot of that screen has.
# Where no X server can be started the test is skipped (status 77), not passed.
# Usage: xvfb_smoke.sh GAME RUNNER [DATA_LIST]   (the game binary, its data files beside it)
# With BLUDISTE_SANITIZED=1 (a sanitizer build, whose reports must reach the standard
# error) the libraries' messages are not expected to be kept away.
set -u

game="${1:?usage: xvfb_smoke.sh GAME RUNNER [DATA_LIST]}"
runner="${2:?usage: xvfb_smoke.sh GAME RUNNER [DATA_LIST]}"
data_list="${3:-}"
fail() { echo "xvfb_smoke: FAIL: $*" >&2; exit 1; }
skip() { echo "xvfb_smoke: skipped: $*"; exit 77; }

. "$(dirname "$0")/xvfb_session.sh"
# In a sanitizer build: the display and bus libraries the window needs keep memory to
# the end (some are unloaded before the leak check can name them); the game's own memory
# is checked by the unit tests and the scripted runs.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
# The graphics libraries' loader reports what it does when asked to; none of it may reach
# the player's terminal.
export LIBGL_DEBUG=verbose MESA_DEBUG=1

# The game has ended by itself with the status expected and left the banner and the
# notice as the end of its output.
check_end() {   # check_end WHAT STATUS
    local deadline=$((SECONDS + 10))
    while kill -0 "$game_pid" 2>/dev/null && [ $SECONDS -lt $deadline ]; do sleep 0.2; done
    if kill -0 "$game_pid" 2>/dev/null; then
        fail "$1: the game did not end; stdout: $(cat "$work/stdout")"
    fi
    wait "$game_pid"
    local status=$?
    game_pid=""
    [ "$status" -eq "$2" ] || fail "$1: exit status $status, not $2; stderr: $(cat "$work/stderr")"
    # The final text screen is the end of the output: the banner (row 0), the notice (row 1).
    local plain rows banner
    plain="$(sed 's/\x1b\[[0-9;]*m//g' "$work/stdout")"
    rows="$(printf '%s\n' "$plain" | tail -n 2)"
    banner="$(printf '%s\n' "$rows" | head -n1)"
    notice="$(printf '%s\n' "$rows" | tail -n1)"
    [ -n "${banner// /}" ] || fail "$1: no exit banner; stdout: $plain"
    [ -n "${notice// /}" ] || fail "$1: no exit notice; stdout: $plain"
}

quiet_stderr() {   # quiet_stderr WHAT
    [ "${BLUDISTE_SANITIZED:-0}" = 1 ] && return 0
    [ ! -s "$work/stderr" ] || fail "$1: the standard error is not empty: $(cat "$work/stderr")"
}

start_game
# The first title screen is shown for seven seconds: well faded in after three.
sleep 3
press F12
sleep 0.3
press F12
for _ in $(seq 50); do [ -s "$work/game/snimek-0002.png" ] && break; sleep 0.1; done
mkdir "$work/runner-dir" "$work/runner-out"
cp "$work/game/"*.* "$work/runner-dir/"
rm -f "$work/runner-dir/"snimek-*
printf 'wait 3000\nshot title\n' >"$work/title.txt"
"$runner" --dir "$work/runner-dir" --script "$work/title.txt" --out "$work/runner-out" >/dev/null 2>&1
for shot in snimek-0001.png snimek-0002.png; do
    cmp -s "$work/game/$shot" "$work/runner-out/title.png" ||
        fail "the screenshot $shot is not the runner's shot of the first title screen"
done
[ ! -e "$work/game/snimek-0003.png" ] || fail "more screenshots than presses of F12"
# A screen drops the keys that come while it fades in, so "k" is pressed again and again;
# the game takes about five seconds from its start to its end this way.
deadline=$((SECONDS + 60))
while kill -0 "$game_pid" 2>/dev/null && [ $SECONDS -lt $deadline ]; do
    press k
    sleep 0.2
done
check_end "the menu's last entry" 0
quiet_stderr "the menu's last entry"
normal_notice="$notice"

start_game
kill -TERM "$game_pid"
check_end "the window closed" 0
quiet_stderr "the window closed"

# Without its read-me the game opens no window: it ends at once.
mv "$work/game/CTIMNE.TXT" "$work/readme.txt"
(cd "$work/game" && exec "./$(basename "$game")") >"$work/stdout" 2>"$work/stderr" </dev/null &
game_pid=$!
check_end "a missing data file" 2
[ "$notice" != "$normal_notice" ] || fail "a missing data file: the notice of a normal end: $notice"
expected="Bludiště: chybí datový soubor CTIMNE.TXT (hledán v adresáři $work/game/)"
[ "$(cat "$work/stderr")" = "$expected" ] ||
    fail "a missing data file: the standard error is not the line naming it: $(cat "$work/stderr")"
mv "$work/readme.txt" "$work/game/CTIMNE.TXT"

echo "xvfb_smoke: ok: status 0 after a normal end ($normal_notice), 2 without a data file ($notice)"
exit 0
