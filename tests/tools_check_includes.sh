#!/usr/bin/env bash
# The include checker on a small tree: every kind of breach in a system folder is listed
# with its line, the same includes in platform/ and tests/ and the standard headers pass,
# an include from a layer above is listed but the two named ties pass, and a tree without
# breaches passes.
# Usage: tools_check_includes.sh CHECKER
set -u
checker="${1:?usage: tools_check_includes.sh CHECKER}"
fail() { echo "tools_check_includes: FAIL: $*" >&2; exit 1; }
tree="$(mktemp -d "${TMPDIR:-/tmp}/bludiste-includes-XXXXXX")"
trap 'rm -rf "$tree"' EXIT
mkdir -p "$tree/game" "$tree/base" "$tree/shell" "$tree/records" "$tree/platform/sdl" "$tree/tests"

breaches=('#include <SDL.h>' '#include "SDL2/SDL_audio.h"' '#include <unistd.h>' '#include <fcntl.h>'
          '#include <sys/stat.h>' '  #  include <chrono>' '#include <thread>' '#include <pthread.h>')
allowed=('#include <cstdint>' '#include <string>' '#include "platform/dos.h"' '#include "game/chrono_table.h"')
printf '%s\n' "${allowed[@]}" "${breaches[@]}" >"$tree/game/mixed.cpp"
printf '%s\n' "${breaches[@]}" >"$tree/platform/sdl/host.cpp"
printf '%s\n' "${breaches[@]}" >"$tree/tests/probe.cpp"
printf '%s\n' "${allowed[@]}" >"$tree/shell/clean.h"
printf '%s\n' '#include "platform/dos.h"' '#include "base/texts.h"' >"$tree/base/clean.h"
printf '%s\n' '#include "game/game_state.h"' '#include "widgets/panels.h"' >"$tree/records/tie.cpp"

out="$("$checker" "$tree" 2>&1)" && fail "breaches passed: $out"
for k in "${!breaches[@]}"; do
    line=$(( ${#allowed[@]} + k + 1 ))
    grep -qF "./game/mixed.cpp:$line:" <<<"$out" || fail "not listed: ${breaches[k]}"
done
listed="$(grep -c '^\./' <<<"$out")"
[ "$listed" -eq ${#breaches[@]} ] || fail "$listed lines listed, ${#breaches[@]} breaches: $out"

rm "$tree/game/mixed.cpp"
"$checker" "$tree" >/dev/null 2>&1 || fail "a clean tree failed"

# Layers: the ground floor reaching up, records reaching past the game state.
printf '%s\n' '#include "base/texts.h"' '#include "shell/program.h"' >"$tree/base/up.h"
printf '%s\n' '#include "game/game_state.h"' '#include "game/pursuers.h"' >"$tree/records/up.cpp"
out="$("$checker" "$tree" 2>&1)" && fail "layer breaches passed: $out"
for where in ./base/up.h:2: ./records/up.cpp:2:; do
    grep -qF "$where" <<<"${out//$tree/.}" || grep -qF "${where#./}" <<<"$out" || fail "not listed: $where in $out"
done
listed="$(grep -cE '(base/up.h|records/up.cpp):' <<<"$out")"
[ "$listed" -eq 2 ] || fail "$listed layer lines listed, 2 breaches: $out"
echo "tools_check_includes: ok"
