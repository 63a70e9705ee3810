#!/usr/bin/env bash
# Typing by the host's layout in the real window: the level of the test set one-level.route
# plays is won by real key events, and "Pepa 2026" is typed into the high-score name on
# the X server's US layout; the set's table must hold it as typed (the top-row
# digits stay digits). Skipped (status 77) where no X server can be started.
# Usage: xvfb_typing.sh GAME LEVEL_SET [DATA_LIST]
set -u
game="${1:?usage: xvfb_typing.sh GAME LEVEL_SET [DATA_LIST]}"
level_set="${2:?usage: xvfb_typing.sh GAME LEVEL_SET [DATA_LIST]}"
data_list="${3:-}"
here="$(dirname "$0")"
fail() { echo "xvfb_typing: FAIL: $*" >&2; exit 1; }
skip() { echo "xvfb_typing: skipped: $*"; exit 77; }
command -v python3 >/dev/null 2>&1 || skip "no python3 to read the table"
. "$here/xvfb_session.sh"
. "$here/xvfb_route.sh"
cp "$level_set" "$work/game/BLUDISTE.BLD"

# The recorded route's way into the level and through it, then the name on a US layout.
cat >"$work/route" <<'ROUTE'
1000 space
2500 space
5000 s
12000 Down
17000 P
17150 e
17300 p
17450 a
17600 space
17750 2
17900 0
18050 2
18200 6
18600 Return
ROUTE
start_game
play_route "$work/route"
sleep 2
kill -TERM "$game_pid"
wait "$game_pid"
game_pid=""
name="$(python3 - "$work/game/BLUDISTE.BLD" <<'PY'
import sys
header = bytearray(open(sys.argv[1], "rb").read()[:2516])
for i in range(len(header)):
    header[i] ^= (0x5B + i) & 0xFF
# The row whose name is not one of the fresh table's: the game's.
for r in range(10):
    row = header[113 + 86 * r:113 + 86 * (r + 1)]
    name = bytes(row[1:1 + min(row[0], 31)]).decode("latin-1")
    if name.startswith("Pepa") or r == 9:
        print(name)
        break
PY
)"
[ "$name" = "Pepa 2026" ] || fail "the table holds '$name', not 'Pepa 2026'"
echo "xvfb_typing: ok: 'Pepa 2026' typed on a US layout is in the table as typed"
exit 0
