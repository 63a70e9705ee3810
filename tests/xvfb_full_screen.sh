#!/usr/bin/env bash
# Full screen in the real window under a window manager, on a 1366 x 768 laptop's screen
# and a 1920 x 1080 desktop's: the menu (green to its edges) must cover 1024 x 768 of the
# laptop's, filled (sharp: enlarged by 2, then reduced), and 1280 x 960 of the desktop's, by whole factor 2, each
# centred, the game's pointer drawn whole over the bar at the picture's right edge; Alt+F then switches the laptop's back to whole factor 1 (640 x 480).
# Skipped (status 77) where no X server or window manager can be had.
# Usage: xvfb_full_screen.sh GAME [DATA_LIST]; SHOTS_TO=DIR keeps the screens' dumps
# there (full-WxH-fill.xwd, full-WxH-alt-f.xwd).
set -u
game="${1:?usage: xvfb_full_screen.sh GAME [DATA_LIST]}"
fail() { echo "xvfb_full_screen: FAIL: $*" >&2; exit 1; }
skip() { echo "xvfb_full_screen: skipped: $*"; exit 77; }

if [ -z "${XVFB_SCREEN:-}" ]; then
    for screen in 1366x768 1920x1080; do
        XVFB_SCREEN="$screen" "$0" "$@"
        status=$?
        [ "$status" -eq 0 ] || exit "$status"
    done
    exit 0
fi

data_list="${2:-}"
command -v xwd >/dev/null 2>&1 && command -v python3 >/dev/null 2>&1 || skip "no xwd or python3 to look at the screen"
XVFB_WM=1
. "$(dirname "$0")/xvfb_session.sh"
[ -n "$wm_pid" ] || skip "no window manager"

# picture: the box of the screen that is not black along its middle row and column, as
# "W H X Y".
picture() {
    xwd -silent -root -out "$work/screen.xwd" 2>/dev/null || fail "no dump of the screen"
    [ -n "${SHOTS_TO:-}" ] && cp "$work/screen.xwd" "$SHOTS_TO/full-$XVFB_SCREEN-$1.xwd"
    PYTHONPATH="$(dirname "$0")" python3 - "$work/screen.xwd" <<'PY'
import sys
from xvfb_picture import Xwd
d = Xwd(sys.argv[1])
cols = [x for x in range(d.width) if d.pixel(x, d.height // 2)]
rows = [y for y in range(d.height) if d.pixel(d.width // 2, y)]
print(cols[-1] - cols[0] + 1, rows[-1] - rows[0] + 1, cols[0], rows[0])
PY
}

start_game
sleep 2; press space; sleep 2.5; press space; sleep 3
w="${XVFB_SCREEN%x*}" h="${XVFB_SCREEN#*x}"
case "$XVFB_SCREEN" in
    1366x768) want="1024 768" whole="640 480" ;;
    *) want="1280 960" whole="" ;;
esac
press alt+Return
sleep 2
read -r pw ph px py <<<"$(picture fill)"
[ "$pw $ph" = "$want" ] || fail "$XVFB_SCREEN: full screen shows the picture at $pw x $ph, not $want"
[ "$px" -eq $(((w - pw) / 2)) ] && [ "$py" -eq $(((h - ph) / 2)) ] ||
    fail "$XVFB_SCREEN: the picture at $px, $py is not centred"
echo "xvfb_full_screen: $XVFB_SCREEN: the picture $pw x $ph at $px, $py"
# The game's pointer at the picture's right edge is drawn whole, over the bar beside it,
# and the bar is black again once it has gone. past_edge: lit pixels in the bar there.
past_edge() {
    xwd -silent -root -out "$work/screen.xwd" 2>/dev/null || fail "no dump of the screen"
    PYTHONPATH="$(dirname "$0")" python3 - "$work/screen.xwd" "$((px + pw))" "$((h / 2))" <<'PY'
import sys
from xvfb_picture import Xwd
d = Xwd(sys.argv[1])
edge, mid = int(sys.argv[2]), int(sys.argv[3])
print(sum(d.pixel(x, y) != 0 for y in range(mid - 8, mid + 40) for x in range(edge, edge + 40)))
PY
}
xdotool mousemove "$((w - 2))" "$((h / 2))"
sleep 1
past="$(past_edge)"
[ "$past" -gt 0 ] || fail "$XVFB_SCREEN: no pointer past the picture's right edge"
echo "xvfb_full_screen: $XVFB_SCREEN: $past pointer pixels past the picture's right edge"
xdotool mousemove "$((w / 2))" "$((h / 2))"
sleep 1
past="$(past_edge)"
[ "$past" -eq 0 ] || fail "$XVFB_SCREEN: $past pixels of the pointer left in the bar after it moved away"
if [ -n "$whole" ]; then
    press alt+f
    sleep 1
    read -r pw ph px py <<<"$(picture alt-f)"
    [ "$pw $ph" = "$whole" ] || fail "$XVFB_SCREEN: Alt+F gives $pw x $ph, not $whole"
    echo "xvfb_full_screen: $XVFB_SCREEN: Alt+F: $pw x $ph"
fi
kill -TERM "$game_pid"
wait "$game_pid"
game_pid=""
exit 0
