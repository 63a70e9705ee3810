# Plays a route (tests/recordings/*.route) into the game's window: each line's key, pointer
# move or click at its time, in milliseconds after the call, kept to the clock so that the
# time the presses themselves take does not add up. A click holds the button for a tenth
# of a second, as a hand does, so that the game's next look at the mouse sees it down.
# Source it after xvfb_session.sh, whose start_game has found the window.
play_route() {   # play_route FILE
    local start now ms what x y
    start=$(date +%s%3N)
    while read -r ms what x y; do
        case "$ms" in ''|'#'*) continue ;; esac
        now=$(date +%s%3N)
        [ $((start + ms - now)) -gt 0 ] && sleep "$(awk -v d=$((start + ms - now)) 'BEGIN { print d / 1000 }')"
        case "$what" in
            move) xdotool mousemove --window "$window" "$x" "$y" 2>/dev/null ;;
            click)
                xdotool mousemove --window "$window" "$x" "$y" mousedown 1 2>/dev/null
                sleep 0.1
                xdotool mouseup 1 2>/dev/null ;;
            *) press "$what" ;;
        esac
    done <"$1"
}
