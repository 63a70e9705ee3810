#!/usr/bin/env bash
# Plays the game GAME once in a virtual X server, where it lies and in the caller's
# environment (HOME and the like): "k" is pressed until the game has gone, which takes it
# through the title screens, the menu's last entry and the exit animation. Ends with the
# game's status, its output in OUT.stdout and OUT.stderr; 77 where no X server starts,
# 1 when the game does not end (or never opens its window).
# Usage: xvfb_play.sh GAME OUT [ARG...]
set -u
game="${1:?usage: xvfb_play.sh GAME OUT [ARG...]}"
out="${2:?usage: xvfb_play.sh GAME OUT [ARG...]}"
shift 2
fail() { echo "xvfb_play: FAIL: $*" >&2; exit 1; }
skip() { echo "xvfb_play: skipped: $*" >&2; exit 77; }
game_in_place=1
. "$(dirname "$0")/xvfb_session.sh"

start_game "$@"
deadline=$((SECONDS + 60))
while kill -0 "$game_pid" 2>/dev/null && [ $SECONDS -lt $deadline ]; do
    press k
    sleep 0.2
done
kill -0 "$game_pid" 2>/dev/null && fail "the game did not end within a minute"
wait "$game_pid"
status=$?
game_pid=""
cp "$work/stdout" "$out.stdout"
cp "$work/stderr" "$out.stderr"
exit "$status"
