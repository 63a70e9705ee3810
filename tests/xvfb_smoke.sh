#!/usr/bin/env bash
# The real game in a virtual X server, driven by real key events: "k" is pressed until the
# game has gone (it ends each title screen, chooses the menu's last entry and ends the exit
# animation); the game must end with status 0, leave its exit banner and notice on the
# terminal, and nothing on the standard error, however talkative the graphics libraries
# are asked to be. A second run is ended in its first title screen by the host's close
# request (the signal SDL turns into it) and must end the same way, and so must one whose
# window is killed from outside. A third visits the
# menu's entries 5 and 6 (the level dialog and the settings screen). A fourth run lacks a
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

# "k" chooses the menu's last entry, and any key ends the exit animation after it. On a
# loaded machine the menu may still be fading in (keys are dropped then), so "k" is
# pressed again until the game has gone.
leave_by_k() {
    for _ in $(seq 30); do
        sleep 1
        kill -0 "$game_pid" 2>/dev/null || break
        press k
    done
    check_end "$1" 0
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

# The window killed from outside (its connection to the X server cut, as xkill does):
# the run ends as a close does, with status 0 and the exit screen.
start_game
sleep 1
xdotool windowkill "$window" 2>/dev/null
check_end "the window killed from outside" 0

# The menu's entries 5 and 6 in the window: the level dialog and the settings screen each
# show their light blue title band (looked at in a dump of the window where xwd and python3
# are there to take and read it); the settings screen switches the sound off and saves it
# when asked.
# band X1 X2 Y: true when the window shows light blue from game pixel X1 to X2 in row Y
# (where no title text lies).
band() {
    xwd -silent -id "$window" -out "$work/window.xwd" 2>/dev/null || return 1
    PYTHONPATH="$(dirname "$0")" python3 - "$work/window.xwd" "$@" <<'PY'
import sys
from xvfb_picture import Xwd
d = Xwd(sys.argv[1])
x1, x2, y = (int(a) for a in sys.argv[2:5])
scale = max(1, min(d.width // 640, d.height // 480))
ox, oy = (d.width - 640 * scale) // 2, (d.height - 480 * scale) // 2
def colour(gx, gy):
    v = d.pixel(ox + gx * scale, oy + gy * scale)
    return (v >> 16) & 255, (v >> 8) & 255, v & 255
# Light blue, colour 9 of the palette: 22, 38, 63 of 63.
want = (89, 154, 255)
ok = all(all(abs(a - b) <= 3 for a, b in zip(colour(x, y), want)) for x in range(x1, x2 + 1, 8))
sys.exit(0 if ok else 1)
PY
}

look=true
command -v python3 >/dev/null 2>&1 && command -v xwd >/dev/null 2>&1 || look=false
# press_until KEY X1 X2 Y [X1 X2 Y]: presses KEY once a second until the window shows the
# band(s) (a key while a screen fades in is dropped, so one press may not be enough);
# without xwd or python3 it presses four times and trusts the time.
press_until() {
    local key="$1"
    shift
    for _ in $(seq 30); do
        press "$key"
        sleep 1
        if $look; then
            band "$1" "$2" "$3" && { [ $# -lt 6 ] || band "$4" "$5" "$6"; } && { sleep 0.5; return 0; }
        else
            ((++tries >= 4)) && return 0
        fi
    done
    return 1
}
start_game
sleep 1
if $look && band 198 222 131; then fail "entry 5: light blue where the dialog's band will be, before it is open"; fi
# "r" ends each title screen, then chooses entry 5 in the menu.
tries=0
press_until r 198 222 131 414 442 131 || fail "entry 5: the level dialog's title band is not in the window"
press Escape
sleep 2
tries=0
press_until n 180 270 90 370 460 90 || fail "entry 6: the settings screen's title band is not in the window"
press p
sleep 0.5
press Return
sleep 1
press Return
sleep 3
settings="$(od -An -tu1 "$work/game/NASTAV.CFG" 2>/dev/null | tr -s ' ')"
[ "$settings" = " 1 0 50 2 0 0" ] || fail "entry 6: the settings file holds '$settings', not the sound switched off"
leave_by_k "the menu's entries 5 and 6"
quiet_stderr "the menu's entries 5 and 6"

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
