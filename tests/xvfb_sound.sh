#!/usr/bin/env bash
# The volume and the mute key in the real game, measured in its sound stream (SDL's disk
# audio driver writes the samples to a file): a new game's ready banners beep; the mute
# key (F10) silences them and is remembered by the window's settings file at the next
# start; the file's volume = 50 halves their level. Skipped (status 77) where no X server
# can be started or SDL lacks the disk driver.
# Usage: xvfb_sound.sh GAME [DATA_LIST]
set -u
game="${1:?usage: xvfb_sound.sh GAME [DATA_LIST]}"
data_list="${2:-}"
fail() { echo "xvfb_sound: FAIL: $*" >&2; exit 1; }
skip() { echo "xvfb_sound: skipped: $*"; exit 77; }
command -v python3 >/dev/null 2>&1 || skip "no python3 to measure the stream"
. "$(dirname "$0")/xvfb_session.sh"
settings="$XDG_CONFIG_HOME/bludiste/window.conf"   # the session puts it in $work

# level KEYS...: a run into a new game's banners, the keys pressed at the menu; echoes
# the stream's peak (16-bit samples).
level() {
    rm -f "$work/stream.raw"
    SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/stream.raw" start_game
    sleep 2; press space; sleep 2.5; press space; sleep 2.5
    for key in "$@"; do press "$key"; sleep 0.3; done
    press s
    sleep 5.5
    # A SIGTERM in play ends the run at once, although nothing comes on the window's
    # connection while the game sleeps through its frames and the signal may reach the
    # sound device's thread rather than the game's.
    kill -TERM "$game_pid"
    local deadline=$((SECONDS + 3))
    while kill -0 "$game_pid" 2>/dev/null && [ $SECONDS -lt $deadline ]; do sleep 0.1; done
    kill -0 "$game_pid" 2>/dev/null && fail "a SIGTERM in play did not end the game within 3 s"
    wait "$game_pid"
    game_pid=""
    [ -s "$work/stream.raw" ] || skip "no stream from SDL's disk audio driver"
    python3 - "$work/stream.raw" <<'PY'
import struct, sys
data = open(sys.argv[1], "rb").read()
n = len(data) // 2
print(max((abs(v) for v in struct.unpack("<%dh" % n, data[:2 * n])), default=0))
PY
}

full="$(level)" || exit 1
[ "$full" -gt 1000 ] || fail "the banners' beeps are not in the stream (peak $full)"
muted="$(level F10)" || exit 1
[ "$muted" -eq 0 ] || fail "the mute key left a peak of $muted"
grep -qx 'mute = yes' "$settings" || fail "the settings file does not say muted: $(cat "$settings")"
still="$(level)" || exit 1
[ "$still" -eq 0 ] || fail "mute was not remembered: a peak of $still at the next start"
sed -i 's/^mute = yes$/mute = no/; s/^volume = .*/volume = 50/' "$settings"
half="$(level)" || exit 1
# The peak itself moves by a few per cent from run to run on a loaded machine: the stream
# follows the device's clock by rendering a touch faster or slower, which shifts where the
# band-limited edges fall between samples.
[ $((half * 200)) -ge $((full * 90)) ] && [ $((half * 200)) -le $((full * 110)) ] ||
    fail "volume = 50 gives a peak of $half, not half of $full"
echo "xvfb_sound: ok: peak $full at full volume, $muted muted, $still muted at the next start, $half at volume 50"
exit 0
