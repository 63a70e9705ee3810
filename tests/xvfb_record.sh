#!/usr/bin/env bash
# A game recorded by the real game and replayed by the runner gives the same shots and
# files byte for byte. The real game, in a virtual X server, records (--record) a game
# driven by real key and mouse events (tests/recordings/one-level.route: a click into the
# menu, a level of the test set, a high score with a Czech name, screenshots); the runner
# replays the recording on a copy of the directory as the game found it: it must end as
# the game did (status 0), write every screenshot the game wrote with the same bytes, and
# leave every file as the game left it. A second game is ended by the host's close request
# (the signal SDL turns into it) after a screenshot: the replay ends as by a quit (3).
# Where no X server can be started the test is skipped (status 77), not passed.
# Usage: xvfb_record.sh GAME RUNNER LEVEL_SET [DATA_LIST]
set -u

game="${1:?usage: xvfb_record.sh GAME RUNNER LEVEL_SET [DATA_LIST]}"
runner="${2:?usage: xvfb_record.sh GAME RUNNER LEVEL_SET [DATA_LIST]}"
level_set="${3:?usage: xvfb_record.sh GAME RUNNER LEVEL_SET [DATA_LIST]}"
data_list="${4:-}"
here="$(cd "$(dirname "$0")" && pwd)"
fail() { echo "xvfb_record: FAIL: $*" >&2; exit 1; }
skip() { echo "xvfb_record: skipped: $*"; exit 77; }

. "$here/xvfb_session.sh"
. "$here/xvfb_route.sh"

cp "$level_set" "$work/game/BLUDISTE.BLD"
mkdir "$work/start"
cp "$work/game/"*.* "$work/start/"

wait_end() {   # wait_end WHAT -> the game's status in $status
    local deadline=$((SECONDS + 30))
    while kill -0 "$game_pid" 2>/dev/null && [ $SECONDS -lt $deadline ]; do sleep 0.2; done
    kill -0 "$game_pid" 2>/dev/null && fail "$1: the game did not end; stderr: $(cat "$work/stderr")"
    wait "$game_pid"
    status=$?
    game_pid=""
}

# The replay of $work/game/NAME on a fresh copy of the start, with the status expected;
# then every screenshot and every file compared with the game's.
check_replay() {   # check_replay NAME STATUS
    local dir="$work/replay-$1" out="$work/out-$1" f name shots=0
    rm -rf "$dir" "$out"
    mkdir "$dir"
    cp "$work/start/"* "$dir/"
    "$runner" --dir "$dir" --replay "$work/game/$1" --out "$out" >"$work/runner.log" 2>&1
    local replayed=$?
    [ "$replayed" -eq "$2" ] || fail "$1: the replay ended with status $replayed, not $2: $(cat "$work/runner.log")"
    for f in "$work/game/"snimek-*.png; do
        [ -e "$f" ] || continue
        name="$(basename "$f")"
        cmp -s "$f" "$out/$name" || fail "$1: the replay's $name is not the game's screenshot"
        shots=$((shots + 1))
    done
    [ "$shots" -eq "$3" ] || fail "$1: $shots screenshots, not $3"
    for f in "$work/start/"*; do
        name="$(basename "$f")"
        cmp -s "$work/game/$name" "$dir/$name" || fail "$1: the replay left $name otherwise than the game"
    done
    [ "$(ls "$dir" | wc -l)" -eq "$(ls "$work/start" | wc -l)" ] || fail "$1: the replay made other files: $(ls "$dir")"
}

start_game --record hra.rec
play_route "$here/recordings/one-level.route"
wait_end "the recorded game"
[ "$status" -eq 0 ] || fail "the recorded game ended with status $status; stderr: $(cat "$work/stderr")"
cmp -s "$work/start/BLUDISTE.BLD" "$work/game/BLUDISTE.BLD" && fail "the game entered no high score"
grep -q ' key ' "$work/game/hra.rec" && grep -q ' buttons 1$' "$work/game/hra.rec" ||
    fail "the recording holds no key or no click: $(cat "$work/game/hra.rec")"
check_replay hra.rec 0 5

# The second game starts from where the first one left the directory.
rm -f "$work/game/"snimek-*.png
cp "$work/game/"*.* "$work/start/"
rm -f "$work/start/hra.rec"
start_game --record zavreno.rec
sleep 2
press F12
sleep 1
kill -TERM "$game_pid"
wait_end "the closed game"
[ "$status" -eq 0 ] || fail "the closed game ended with status $status"
grep -q ' close$' "$work/game/zavreno.rec" || fail "the recording holds no close: $(cat "$work/game/zavreno.rec")"
rm -f "$work/start/zavreno.rec"
check_replay zavreno.rec 3 1

echo "xvfb_record: ok: two recorded games replayed with the same screenshots and files"
exit 0
