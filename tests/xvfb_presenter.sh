#!/usr/bin/env bash
# The picture the window shows, through shared memory and through SDL's window surface
# (the way back where the X server refuses the segment): on a 1920 x 1200 screen under a
# window manager the window opens at scale 2, and its dump in the first title screen
# must be the runner's shot of that screen, each pixel a 2 x 2 square, and in the menu,
# its bar moved, the game's own shot (F12) so enlarged; then full screen (by whole
# factor 2, black bars around it) and full screen filled (Alt+F: sharp, enlarged by 3,
# then reduced) must show the very same pixels both ways. Which way the game took is
# read from the kernel's list of shared memory segments: ours is private to its user
# (mode 600) and marked for removal from the start.
# Skipped (status 77) where no X server or window manager can be had.
# Usage: xvfb_presenter.sh GAME RUNNER [DATA_LIST]
set -u
game="${1:?usage: xvfb_presenter.sh GAME RUNNER [DATA_LIST]}"
runner="${2:?usage: xvfb_presenter.sh GAME RUNNER [DATA_LIST]}"
data_list="${3:-}"
fail() { echo "xvfb_presenter: FAIL: $*" >&2; exit 1; }
skip() { echo "xvfb_presenter: skipped: $*"; exit 77; }
command -v xwd >/dev/null 2>&1 && command -v python3 >/dev/null 2>&1 || skip "no xwd or python3 to look at the screen"
[ -r /proc/sysvipc/shm ] || skip "no list of shared memory segments to tell the way taken"
XVFB_SCREEN=1920x1200
XVFB_WM=1
. "$(dirname "$0")/xvfb_session.sh"
[ -n "$wm_pid" ] || skip "no window manager"
compare=(python3 "$(dirname "$0")/xvfb_picture.py")

# The runner's shot of the first title screen, as the smoke test takes it.
mkdir "$work/runner-dir" "$work/runner-out"
cp "$work/game/"*.* "$work/runner-dir/"
printf 'wait 3000\nshot title\n' >"$work/title.txt"
"$runner" --dir "$work/runner-dir" --script "$work/title.txt" --out "$work/runner-out" >/dev/null 2>&1
[ -s "$work/runner-out/title.png" ] || fail "the runner took no shot of the title screen"

# ours: whether the game's own segment (mode 600, marked for removal: 1600) is attached.
ours() {
    awk -v pid="$game_pid" '$5 == pid && $3 == "1600" && $7 >= 2 { found = 1 } END { exit !found }' /proc/sysvipc/shm
}

# run WAY: the screens, dumped as WAY-window.xwd, WAY-full.xwd and WAY-fill.xwd.
run() {
    local way="$1"
    xdotool mousemove 0 0   # the host pointer stays off the window (until full screen)
    rm -f "$work/config/bludiste/window.conf"
    start_game
    sleep 3
    if [ "$way" = shared ]; then
        ours || fail "$way: the game's window does not go through its shared memory"
    else
        ! ours || fail "$way: the shared memory is in use although the server refused it"
    fi
    xwd -silent -id "$window" -out "$work/$way-window.xwd" 2>/dev/null || fail "$way: no dump of the window"
    sleep 2.5; press space; sleep 2.5; press space; sleep 3
    # The menu's bar moved down twice: only what changed goes to the window.
    press Down; sleep 0.5; press Down; sleep 1
    xwd -silent -id "$window" -out "$work/$way-menu.xwd" 2>/dev/null || fail "$way: no dump of the window"
    rm -f "$work/game/"snimek-*.png
    press F12
    for _ in $(seq 50); do [ -s "$work/game/snimek-0001.png" ] && break; sleep 0.1; done
    mv "$work/game/snimek-0001.png" "$work/$way-menu.png" || fail "$way: no screenshot of the menu"
    press alt+Return
    sleep 2
    xwd -silent -root -out "$work/$way-full.xwd" 2>/dev/null || fail "$way: no dump of the screen"
    press alt+f
    sleep 2
    xwd -silent -root -out "$work/$way-fill.xwd" 2>/dev/null || fail "$way: no dump of the screen"
    kill -TERM "$game_pid"
    wait "$game_pid"
    game_pid=""
    "${compare[@]}" shot "$work/$way-window.xwd" "$work/runner-out/title.png" 2 || fail "$way: the window at scale 2"
    echo "xvfb_presenter: $way: the window at scale 2 is the runner's shot"
    "${compare[@]}" shot "$work/$way-menu.xwd" "$work/$way-menu.png" 2 || fail "$way: the menu at scale 2"
    echo "xvfb_presenter: $way: the menu at scale 2 is the game's own shot"
}

run shared
export BLUDISTE_TEST_XSHM_REFUSED=1
run refused
for screen in full fill; do
    "${compare[@]}" same "$work/refused-$screen.xwd" "$work/shared-$screen.xwd" || fail "$screen screen"
    echo "xvfb_presenter: $screen screen: the same pixels both ways"
done
exit 0
