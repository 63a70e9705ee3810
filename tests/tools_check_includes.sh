#!/usr/bin/env bash
# The include checker on a copy of this tree's sources: the tree as it stands passes; each
# planted breach fails it and is the one line listed (platform reaching into shell/ and
# editors/, an angle-bracket and a relative path up, two upward includes from files that
# no exception names, the system headers outside platform/, a name that is no file, a
# generated header of a layer above, a folder without a layer, the platform's core reaching
# into a backend); the same system headers in platform/ and tests/ pass.
# Usage: tools_check_includes.sh CHECKER
set -u
checker="${1:?usage: tools_check_includes.sh CHECKER}"
source_root="$(cd "$(dirname "$checker")/.." && pwd)"
fail() { echo "tools_check_includes: FAIL: $*" >&2; exit 1; }
tree="$(mktemp -d "${TMPDIR:-/tmp}/bludiste-includes-XXXXXX")"
trap 'rm -rf "$tree"' EXIT
(cd "$source_root" && find . \( -path ./.git -o -path './build*' -o -name node_modules \) -prune -o -type f \
    \( -name '*.cpp' -o -name '*.h' -o -name '*.hpp' -o -name '*.cc' -o -name '*.c' -o -name '*.inc' \) \
    -print0 | tar --null -T - -cf - | tar -xf - -C "$tree") || fail "could not copy the sources"

out="$("$checker" "$tree" 2>&1)" || fail "the tree itself fails: $out"

# The breaches are planted into the same files emptied (but the two that are planted into,
# which keep what they include): each include still lands where it did, and a check of the
# tree takes a moment.
find "$tree" -type f ! -path "$tree/records/level_records.cpp" ! -path "$tree/game/pursuers.cpp" \
    -exec truncate -s 0 {} +

# plant FILE LINE-TEXT: appends the line to FILE (made if missing), expects the checker to
# fail listing exactly FILE at that line, and takes the line out again.
plant() {
    local file="$1" text="$2" existed=0 n out listed
    [ -f "$tree/$file" ] && existed=1 && cp "$tree/$file" "$tree/$file.orig"
    mkdir -p "$(dirname "$tree/$file")"
    printf '%s\n' "$text" >>"$tree/$file"
    n="$(wc -l <"$tree/$file")"
    out="$("$checker" "$tree" 2>&1)" && fail "passed: $text in $file"
    grep -qF "$file:$n:" <<<"$out" || fail "not listed: $text in $file: $out"
    listed="$(grep -c '^[^ ]*:[0-9]*:' <<<"$out")"
    [ "$listed" -eq 1 ] || fail "$listed lines listed for one breach ($text in $file): $out"
    if [ $existed -eq 1 ]; then mv "$tree/$file.orig" "$tree/$file"; else rm "$tree/$file"; fi
}

# The six that passed the folder-wide check.
plant platform/planted.cpp '#include "shell/program.h"'
plant platform/sdl/sdl_planted.cpp '#include "editors/maze_editor.h"'
plant base/planted.h '#include <shell/program.h>'
plant display/planted.cpp '#include "../shell/program.h"'
plant records/level_records.cpp '#include "game/board.h"'
plant game/pursuers.cpp '#include "editors/maze_editor.h"'

# The machine outside platform/, in every spelling.
for text in '#include <SDL.h>' '#include "SDL2/SDL_audio.h"' '#include <unistd.h>' '#include <fcntl.h>' \
            '#include <sys/stat.h>' '  #  include <chrono>' '#include <thread>' '#include <pthread.h>'; do
    plant game/planted.cpp "$text"
    printf '%s\n' "$text" >>"$tree/platform/sdl/sdl_planted.cpp"
    printf '%s\n' "$text" >>"$tree/tests/planted.cpp"
done
plant shell/planted.cpp '#include "widgets/no_such_file.h"'
plant platform/planted.cpp '#include "text_names.h"'
# The emulated PC stands below its backends.
plant platform/planted.cpp '#include "platform/headless/headless.h"'
plant scratch/planted.cpp '#include <cstdint>'

# Standard headers, the platform's own headers and the system headers where they belong.
printf '%s\n' '#include <cstdint>' '#include <string>' '#include "platform/pc/dos.h"' '#include "text_names.h"' \
    >"$tree/game/planted.cpp"
out="$("$checker" "$tree" 2>&1)" || fail "allowed includes failed: $out"
echo "tools_check_includes: ok"
