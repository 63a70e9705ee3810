#!/usr/bin/env bash
# The real game in a virtual X server, driven by real key events: the title screens are
# skipped, the menu's last entry is chosen with "k", a key ends the exit animation; the
# game must end with status 0 and leave its exit banner and notice on the terminal.
# Usage: xvfb_smoke.sh GAME   (the game binary, its data files beside it)
set -u

game="${1:?usage: xvfb_smoke.sh GAME}"
fail() { echo "xvfb_smoke: FAIL: $*" >&2; exit 1; }

if ! command -v Xvfb >/dev/null 2>&1; then
    echo "xvfb_smoke: Xvfb is not installed; skipped"
    exit 0
fi
command -v xdotool >/dev/null 2>&1 || fail "xdotool is not installed"
[ -x "$game" ] || fail "no game binary at $game"

work="$(mktemp -d "${TMPDIR:-/tmp}/bludiste-smoke-XXXXXX")"
xvfb_pid=""
game_pid=""
cleanup() {
    [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
    wait 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

# A copy of the game directory: the game writes its files beside itself.
mkdir "$work/game"
cp -p "$(dirname "$game")"/* "$work/game/" 2>/dev/null
[ -x "$work/game/$(basename "$game")" ] || fail "could not copy the game directory"

# Xvfb picks a free display itself and tells its number.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 50); do
    [ -s "$work/display" ] && break
    sleep 0.1
done
[ -s "$work/display" ] || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
export DISPLAY=":$(head -n1 "$work/display")"
export SDL_AUDIODRIVER=dummy
# In a sanitizer build: the display and bus libraries the window needs keep memory to
# the end (some are unloaded before the leak check can name them); the game's own memory
# is checked by the unit tests and the scripted runs.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"

(cd "$work/game" && exec "./$(basename "$game")") >"$work/stdout" 2>"$work/stderr" </dev/null &
game_pid=$!

window=""
for _ in $(seq 150); do
    window="$(xdotool search --name 'Bludi' 2>/dev/null | head -n1)"
    [ -n "$window" ] && break
    kill -0 "$game_pid" 2>/dev/null ||
        fail "the game ended before its window opened; output: $(cat "$work/stdout" "$work/stderr")"
    sleep 0.2
done
[ -n "$window" ] || fail "no game window within 30 s; stderr: $(cat "$work/stderr")"

press() { xdotool key --window "$window" "$1" 2>/dev/null; }

# "x" ends a title screen and means nothing to the menu.
for _ in 1 2 3 4; do
    sleep 1.5
    press x
done
sleep 2
press k
# The exit screen fades in, then any key ends its animation.
for _ in $(seq 20); do
    sleep 1
    kill -0 "$game_pid" 2>/dev/null || break
    press x
done

deadline=$((SECONDS + 10))
while kill -0 "$game_pid" 2>/dev/null && [ $SECONDS -lt $deadline ]; do sleep 0.2; done
if kill -0 "$game_pid" 2>/dev/null; then
    fail "the game did not end; stdout: $(cat "$work/stdout")"
fi
wait "$game_pid"
status=$?
game_pid=""
[ "$status" -eq 0 ] || fail "exit status $status; stderr: $(cat "$work/stderr")"

# The final text screen is the end of the output: the banner (row 0), the notice (row 1).
plain="$(sed 's/\x1b\[[0-9;]*m//g' "$work/stdout")"
rows="$(printf '%s\n' "$plain" | tail -n 2)"
banner="$(printf '%s\n' "$rows" | head -n1)"
notice="$(printf '%s\n' "$rows" | tail -n1)"
[ -n "${banner// /}" ] || fail "no exit banner; stdout: $plain"
[ -n "${notice// /}" ] || fail "no exit notice; stdout: $plain"
echo "xvfb_smoke: ok: the game ended with status 0; notice: $notice"
exit 0
