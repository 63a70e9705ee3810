#!/usr/bin/env bash
# The include rules: outside platform/, runner/, tests/, bench/ and tools/ no source includes
# SDL, a POSIX header, <chrono> or <thread> (the system reaches the machine through
# platform/*.h only); and no folder of the system includes from a layer above its own but
# for the two ties HACKING.md names. Lists every breach as file:line and fails when there
# is one.
# Usage: tools/check-includes.sh [ROOT]   (default: this checkout)
set -euo pipefail
root="${1:-$(dirname "$0")/..}"
cd "$root"

# SDL in any spelling, the POSIX headers, and the two standard headers of time and threads.
posix='unistd|fcntl|dirent|pthread|poll|termios|dlfcn|pwd|grp|spawn|sched|semaphore|netdb|syslog|glob|fnmatch|wordexp|libgen|utime|mqueue|aio|strings|regex|langinfo|iconv|nl_types'
forbidden="^[[:space:]]*#[[:space:]]*include[[:space:]]*[<\"]((SDL|sdl)[^>\"]*|($posix)\.h|(sys|arpa|netinet|net)/[^>\"]*|chrono|thread)[>\"]"

mapfile -d '' sources < <(find . \( -path ./.git -o -path './build*' -o -path ./platform -o -path ./runner \
                                    -o -path ./tests -o -path ./bench -o -path ./tools \) -prune -o \
                                 -type f \( -name '*.cpp' -o -name '*.h' -o -name '*.hpp' -o -name '*.cc' \
                                    -o -name '*.c' -o -name '*.inc' \) -print0)
status=0
if [ ${#sources[@]} -gt 0 ]; then
  if grep -HnE "$forbidden" "${sources[@]}"; then
    status=1
  fi
fi
if [ $status -ne 0 ]; then
  echo "check-includes: the lines above include SDL, POSIX, <chrono> or <thread> outside" \
       "platform/, runner/, tests/, bench/ and tools/; reach the machine through platform/*.h" >&2
fi

# The layers, ground up: base; display and devices; widgets; network; records; game;
# editors; shell. Each folder with what it must not include.
above='shell|editors|game|records|network|widgets|display|devices'
layers=(
  "base|($above)/"
  "display|(shell|editors|game|records|network|widgets)/"
  "devices|(shell|editors|game|records|network|widgets)/"
  "widgets|(shell|editors|game|records|network)/"
  "network|(shell|editors|game|records)/"
  "records|(shell|editors)/|game/(?!(game_state|figure_frames|board|play)\.h)"
  "game|shell/|editors/(?!maze_editor\.h)"
  "editors|shell/"
)
for rule in "${layers[@]}"; do
  folder="${rule%%|*}"
  banned="${rule#*|}"
  [ -d "$folder" ] || continue
  if grep -rHnP --include='*.cpp' --include='*.h' "^[[:space:]]*#[[:space:]]*include[[:space:]]*\"($banned)" "$folder"; then
    echo "check-includes: the lines above reach from $folder/ into a layer above it (HACKING.md, Layers)" >&2
    status=1
  fi
done

if [ $status -ne 0 ]; then
  :
else
  echo "check-includes: ok (${#sources[@]} files)"
fi
exit $status
