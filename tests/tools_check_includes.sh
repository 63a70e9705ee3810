#!/usr/bin/env bash
# The include checker on a small tree: every kind of breach in a system folder is listed
# with its line, the same includes in platform/ and tests/ and the standard headers pass,
# and a tree without breaches passes.
# Usage: tools_check_includes.sh CHECKER
set -u
checker="${1:?usage: tools_check_includes.sh CHECKER}"
fail() { echo "tools_check_includes: FAIL: $*" >&2; exit 1; }
tree="$(mktemp -d "${TMPDIR:-/tmp}/bludiste-includes-XXXXXX")"
trap 'rm -rf "$tree"' EXIT
mkdir -p "$tree/game" "$tree/base" "$tree/platform/sdl" "$tree/tests"

breaches=('#include <SDL.h>' '#include "SDL2/SDL_audio.h"' '#include <unistd.h>' '#include <fcntl.h>'
          '#include <sys/stat.h>' '  #  include <chrono>' '#include <thread>' '#include <pthread.h>')
allowed=('#include <cstdint>' '#include <string>' '#include "platform/dos.h"' '#include "game/chrono_table.h"')
printf '%s\n' "${allowed[@]}" "${breaches[@]}" >"$tree/game/mixed.cpp"
printf '%s\n' "${breaches[@]}" >"$tree/platform/sdl/host.cpp"
printf '%s\n' "${breaches[@]}" >"$tree/tests/probe.cpp"
printf '%s\n' "${allowed[@]}" >"$tree/base/clean.h"

out="$("$checker" "$tree" 2>&1)" && fail "breaches passed: $out"
for k in "${!breaches[@]}"; do
    line=$(( ${#allowed[@]} + k + 1 ))
    grep -qF "./game/mixed.cpp:$line:" <<<"$out" || fail "not listed: ${breaches[k]}"
done
listed="$(grep -c '^\./' <<<"$out")"
[ "$listed" -eq ${#breaches[@]} ] || fail "$listed lines listed, ${#breaches[@]} breaches: $out"

rm "$tree/game/mixed.cpp"
"$checker" "$tree" >/dev/null 2>&1 || fail "a clean tree failed"
echo "tools_check_includes: ok"
