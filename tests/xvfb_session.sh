# The real game in a virtual X server, for the scripts that drive it with real key events
# (the smoke test and the processor-time benchmark). Source it with `game` (the game
# binary, its data files beside it) and a `fail` function defined: it copies the game
# directory (the game writes its files beside itself), starts Xvfb, and cleans up at exit.
# start_game runs the game with its output in $work/stdout and $work/stderr and finds its
# window; press sends one key to it; cpu_ticks reads the game's user + system time and
# x_ticks the X server's. XVFB_SCREEN sets the screen (default 1024x768); XVFB_WM=1 runs
# a window manager on it (openbox, when installed), which full screen needs.

command -v xdotool >/dev/null 2>&1 || fail "xdotool is not installed"
[ -x "$game" ] || fail "no game binary at $game (build it first)"

work="$(mktemp -d "${TMPDIR:-/tmp}/bludiste-xvfb-XXXXXX")"
xvfb_pid=""
wm_pid=""
game_pid=""
window=""
cleanup() {
    [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null
    [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
    wait 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

mkdir "$work/game"
cp -p "$(dirname "$game")"/* "$work/game/" 2>/dev/null
[ -x "$work/game/$(basename "$game")" ] || fail "could not copy the game directory"

# Xvfb picks a free display itself and tells its number.
Xvfb -displayfd 3 -screen 0 "${XVFB_SCREEN:-1024x768}x24" -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 50); do
    [ -s "$work/display" ] && break
    sleep 0.1
done
[ -s "$work/display" ] || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
export DISPLAY=":$(head -n1 "$work/display")"
export SDL_AUDIODRIVER=dummy
if [ "${XVFB_WM:-0}" = 1 ] && command -v openbox >/dev/null 2>&1; then
    HOME="$work" openbox >"$work/wm.log" 2>&1 &
    wm_pid=$!
    sleep 0.5
fi

start_game() {
    (cd "$work/game" && exec "./$(basename "$game")") >"$work/stdout" 2>"$work/stderr" </dev/null &
    game_pid=$!
    window=""
    for _ in $(seq 300); do
        window="$(xdotool search --name 'Bludi' 2>/dev/null | head -n1)"
        [ -n "$window" ] && break
        kill -0 "$game_pid" 2>/dev/null ||
            fail "the game ended before its window opened; output: $(cat "$work/stdout" "$work/stderr")"
        sleep 0.2
    done
    [ -n "$window" ] || fail "no game window within 60 s; stderr: $(cat "$work/stderr")"
}

press() { xdotool key --window "$window" "$1" 2>/dev/null; }

cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$game_pid/stat"; }
x_ticks() { awk '{ print $14 + $15 }' "/proc/$xvfb_pid/stat"; }
