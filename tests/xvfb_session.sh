# The real game in a virtual X server, for the scripts that drive it with real key events
# (the smoke test, the installed game's test and the processor-time benchmark). Source it
# with `game` (the game binary, its data files beside it) and a `fail` function defined,
# and `skip` where a missing X server is no failure; `data_list` names the build's list of
# data files (default: game-data-files.txt of the build the game is in). It copies the
# game and exactly those files (the game plays beside them; settings or saved games lying
# in the build stay out), starts Xvfb, and cleans up at exit. With game_in_place=1 the
# game is run where it lies instead (an installed game, which finds its own directory).
# KEEP_WORK=1 keeps the work directory, for a look at what a failed run left.
# start_window_manager starts openbox if there is one; start_game [ARG...] runs the game
# (with the arguments) with its output in $work/stdout and $work/stderr and finds its
# window; press sends one key to it; cpu_ticks reads the game's user + system time, x_ticks
# the X server's. XVFB_SCREEN sets the screen (default 1024x768); XVFB_WM=1 starts the
# window manager at once, which full screen needs. The window's settings file is in
# $work/config (XDG_CONFIG_HOME).

declare -F skip >/dev/null || skip() { fail "$@"; }
command -v Xvfb >/dev/null 2>&1 || skip "Xvfb is not installed"
command -v xdotool >/dev/null 2>&1 || skip "xdotool is not installed"
[ -x "$game" ] || fail "no game binary at $game (build it first)"
game_in_place="${game_in_place:-0}"
if [ "$game_in_place" != 1 ]; then
    data_list="${data_list:-$(dirname "$game")/../game-data-files.txt}"
    [ -s "$data_list" ] || fail "no list of data files at $data_list"
fi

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
    [ -n "${KEEP_WORK:-}" ] && echo "kept $work" >&2 || rm -rf "$work"
}
trap cleanup EXIT

mkdir "$work/game"
if [ "$game_in_place" != 1 ]; then
    cp -p "$game" "$work/game/" || fail "could not copy the game"
    while IFS= read -r data_name; do
        [ -n "$data_name" ] || continue
        cp -p "$(dirname "$game")/$data_name" "$work/game/" || fail "could not copy the data file $data_name"
    done <"$data_list"
    game_command="./$(basename "$game")"
else
    game_command="$game"
fi

# Xvfb picks a free display itself and tells its number.
Xvfb -displayfd 3 -screen 0 "${XVFB_SCREEN:-1024x768}x24" -nolisten tcp -noreset 3>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 50); do
    [ -s "$work/display" ] && break
    kill -0 "$xvfb_pid" 2>/dev/null || break
    sleep 0.1
done
[ -s "$work/display" ] || skip "Xvfb did not start: $(cat "$work/xvfb.log")"
export DISPLAY=":$(head -n1 "$work/display")"
export SDL_AUDIODRIVER=dummy
# A game ended by a signal or a closed window leaves the X and sound libraries' memory
# behind, which is no leak of ours.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
# The window's settings file goes into the work directory, never the caller's own.
export XDG_CONFIG_HOME="$work/config"

start_game() {
    (cd "$work/game" && exec "$game_command" "$@") >"$work/stdout" 2>"$work/stderr" </dev/null &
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

# A window manager, as a player has one: openbox when it is installed (false when not).
start_window_manager() {
    command -v openbox >/dev/null 2>&1 || return 1
    openbox --sm-disable >"$work/openbox.log" 2>&1 &
    wm_pid=$!
    sleep 1
}

[ "${XVFB_WM:-0}" = 1 ] && start_window_manager

cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$game_pid/stat"; }
x_ticks() { awk '{ print $14 + $15 }' "/proc/$xvfb_pid/stat"; }
# Nanoseconds on the processor of all threads of process $1 so far (finer than ticks).
cpu_ns() { cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{ n += $1 } END { printf "%.0f\n", n }'; }
