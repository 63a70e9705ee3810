#!/usr/bin/env bash
# The host's pause in the real window under a window manager: in play, the Pause key and
# then another window taking the focus each hold the game for 4 s. The game's own
# screenshots (F12 works while paused) taken at the start and at the end of each pause
# are the same bytes (the picture, the lives and the score stand still), the title says
# paused and the window shows the picture dimmed; after the pause the game goes on (the
# pursuers move). With the host settings' pause on focus loss turned off, the game runs on
# without the focus. Skipped (status 77) where no X server, no window manager or no
# second X client can be had.
# SHOTS_TO=DIR copies the screenshots there.
# Usage: xvfb_pause.sh GAME [DATA_LIST]
set -u
game="${1:?usage: xvfb_pause.sh GAME [DATA_LIST]}"
data_list="${2:-}"
fail() { echo "xvfb_pause: FAIL: $*" >&2; exit 1; }
skip() { echo "xvfb_pause: skipped: $*"; exit 77; }
command -v xmessage >/dev/null 2>&1 || skip "no xmessage to take the focus"
command -v xwd >/dev/null 2>&1 && command -v python3 >/dev/null 2>&1 || skip "no xwd or python3 to look at the window"
XVFB_WM=1
. "$(dirname "$0")/xvfb_session.sh"
[ -n "$wm_pid" ] || skip "no window manager"

# shot: the game's own screenshot (F12); echoes its file name.
shot() {
    local name
    name="$(printf '%s/game/snimek-%04d.png' "$work" $(($(ls "$work/game" | grep -c '^snimek-') + 1)))"
    press F12
    for _ in $(seq 50); do [ -s "$name" ] && break; sleep 0.1; done
    [ -s "$name" ] || fail "screenshot $name was not written"
    sleep 0.2
    echo "$name"
}
# brightness: the mean of the window's pixels as shown (0 to 255).
brightness() {
    xwd -silent -id "$window" -out "$work/window.xwd" 2>/dev/null || fail "no dump of the window"
    PYTHONPATH="$(dirname "$0")" python3 - "$work/window.xwd" <<'PY'
import sys
from xvfb_picture import Xwd
d = Xwd(sys.argv[1])
total = n = 0
for y in range(0, d.height, 4):
    for x in range(0, d.width, 4):
        v = d.pixel(x, y)
        total += ((v >> 16) & 255) + ((v >> 8) & 255) + (v & 255)
        n += 3
print(total // n)
PY
}
title() { xdotool getwindowname "$window" 2>/dev/null; }

# Into play: the two title screens, then S, then the three ready banners.
into_play() {
    start_game "$@"
    sleep 2; press space; sleep 2.5; press space; sleep 2.5; press s; sleep 8
    xdotool windowactivate --sync "$window" 2>/dev/null
    sleep 0.5
}

# held WHAT START STOP: the pause made by START holds the game for 4 s, STOP ends it.
held() {
    local what="$1" during after lit dim
    lit="$(brightness)"
    [ "$lit" -gt 0 ] || fail "$what: the window shows nothing before the pause"
    $2
    sleep 0.5
    during="$(shot)"
    case "$(title)" in *pozastaveno*snimek-*uložen*) ;; *) fail "$what: the title does not say paused and shot: $(title)" ;; esac
    dim="$(brightness)"
    [ "$dim" -le $((lit * 6 / 10)) ] || fail "$what: the window is not dimmed ($lit before, $dim paused)"
    sleep 4
    after="$(shot)"
    cmp -s "$during" "$after" || fail "$what: the picture moved during the pause"
    $3
    sleep 1.5
    case "$(title)" in *pozastaveno*) fail "$what: the title still says paused" ;; esac
    local going
    going="$(shot)"
    [ -n "${SHOTS_TO:-}" ] && cp "$work"/game/snimek-*.png "$SHOTS_TO/"
    cmp -s "$after" "$going" && fail "$what: the game did not go on after the pause"
    echo "xvfb_pause: $what: held 4 s, window brightness $lit -> $dim"
}

pause_key() { press Pause; }
other_window() {
    xmessage -geometry +10+10 "jiné okno" >/dev/null 2>&1 &
    other_pid=$!
    local other=""
    for _ in $(seq 50); do
        other="$(xdotool search --class xmessage 2>/dev/null | head -n1)"
        [ -n "$other" ] && break
        sleep 0.1
    done
    [ -n "$other" ] || fail "xmessage did not open"
    xdotool windowactivate --sync "$other" 2>/dev/null
}
back_to_game() {
    kill "$other_pid" 2>/dev/null
    wait "$other_pid" 2>/dev/null
    xdotool windowactivate --sync "$window" 2>/dev/null
}

into_play
held "the Pause key" pause_key pause_key
held "the focus lost" other_window back_to_game
kill -TERM "$game_pid"
wait "$game_pid"
game_pid=""

# Turned off in the settings file, the focus lost holds nothing.
settings="$XDG_CONFIG_HOME/bludiste/window.conf"
sed -i 's/^pause_on_focus_loss = yes$/pause_on_focus_loss = no/' "$settings"
grep -qx 'pause_on_focus_loss = no' "$settings" || fail "no pause_on_focus_loss line in $(cat "$settings")"
into_play
other_window
sleep 0.5
first="$(shot)"
case "$(title)" in *pozastaveno*) fail "pause on focus loss off: the title says paused" ;; esac
sleep 2
cmp -s "$first" "$(shot)" && fail "pause on focus loss off: the game stood still without the focus"
back_to_game
kill -TERM "$game_pid"
wait "$game_pid"
game_pid=""
echo "xvfb_pause: pause on focus loss off: the game runs on without the focus"

echo "xvfb_pause: ok"
exit 0
