#!/usr/bin/env bash
# The include rules. Every include is resolved as the compiler would: a quoted name beside
# the including file first, then from the top of the tree (the build's include path, where
# an angle-bracket name is looked up too); "../" and "./" are followed. An include that
# lands on a file of the tree must come from the includer's own layer or one below it
# (HACKING.md, Layers); a name that lands on no file is either one of the generated headers
# below or one of the compiler's and the libraries' own, and in the system's folders (all
# but platform/ and those above the system) it must be written in angle brackets and must
# not be SDL, a POSIX header, <chrono> or <thread> (the system reaches the machine through
# platform/*.h only).
# A folder with sources but no layer is a breach too. Lists every breach as file:line and
# fails when there is one.
# Usage: tools/check-includes.sh [ROOT]   (default: this checkout)
set -euo pipefail
root="${1:-$(dirname "$0")/..}"
cd "$root"

# Layers, ground up, in tens (HACKING.md numbers them 1 to 9); a folder inside another has
# its own layer where it is listed (the longest listed prefix wins). In the platform the
# emulated PC, the host side, capture and replay and the backends' contract (backend.h,
# internal.h) are one layer, which the three backends stand on. runner/, tests/, bench/
# and tools/ stand above the system.
declare -A layer=(
  [platform]=10 [platform/pc]=10 [platform/host]=10 [platform/capture]=10
  [platform/sdl]=15 [platform/headless]=15 [platform/web]=15
  [base]=20
  [display]=30 [devices]=30
  [widgets]=40
  [network]=50
  [records]=60
  [game]=70
  [editors]=80
  [shell]=90
  [runner]=100 [tests]=100 [bench]=100 [tools]=100
)
# The generated headers (the build's generated/ folder) and the folder whose layer each has.
declare -A generated=(
  [text_names.h]=base
  [host_texts.h]=platform
  [game_build.h]=platform
  [window_icon.h]=platform
)
# Named exceptions, one includer and one included file each: "from.cpp>to.h". None now.
exceptions=()
platform_top=19 system_top=90

# SDL in any spelling, the POSIX headers, and the two standard headers of time and threads.
posix='unistd|fcntl|dirent|pthread|poll|termios|dlfcn|pwd|grp|spawn|sched|semaphore|netdb|syslog|glob|fnmatch|wordexp|libgen|utime|mqueue|aio|strings|regex|langinfo|iconv|nl_types'
forbidden="^((SDL|sdl)[^/]*(/.*)?|SDL2/.*|($posix)\.h|(sys|arpa|netinet|net)/.*|chrono|thread)$"

# The layer of a path inside the tree, by its longest listed folder prefix, in REPLY;
# empty if none.
layer_of() {
  local p="$1" bestlen=-1 key
  REPLY=""
  for key in "${!layer[@]}"; do
    if [[ "$p" == "$key/"* && ${#key} -gt $bestlen ]]; then
      REPLY="${layer[$key]}"
      bestlen=${#key}
    fi
  done
}

# A relative path with "." and ".." taken out, in REPLY; empty when it leaves the tree.
normalise() {
  local IFS=/ part out=()
  REPLY=""
  for part in $1; do
    case "$part" in
      ''|.) ;;
      ..) [ ${#out[@]} -gt 0 ] || return 0; unset 'out[${#out[@]}-1]' ;;
      *) out+=("$part") ;;
    esac
  done
  REPLY="${out[*]}"
}

declare -A folder_layer_cache=()
cached_layer() {
  local dir="${1%/*}"
  if [ -z "${folder_layer_cache[$dir]+x}" ]; then
    layer_of "$1"
    folder_layer_cache[$dir]="$REPLY"
  fi
  REPLY="${folder_layer_cache[$dir]}"
}

# Build folders (build*, a Debian package build's obj-* and debian/) hold no sources of ours.
mapfile -d '' sources < <(find . \( -path ./.git -o -path './build*' -o -path './obj-*' -o -path ./debian -o -name node_modules \) -prune -o \
                                 -type f \( -name '*.cpp' -o -name '*.h' -o -name '*.hpp' -o -name '*.cc' \
                                    -o -name '*.c' -o -name '*.inc' \) -print0 | sort -z)
status=0
breach() { echo "$1:$2: $3"; status=1; }
include_re='^[[:space:]]*#[[:space:]]*include[[:space:]]*([<"])([^>"]*)[>"]'
for file in "${sources[@]}"; do
  file="${file#./}"
  cached_layer "$file"
  from="$REPLY"
  if [ -z "$from" ]; then
    breach "$file" 1 "a folder without a layer (tools/check-includes.sh, layer)"
    continue
  fi
  n=0
  while IFS= read -r line || [ -n "$line" ]; do
    n=$((n + 1))
    [[ "$line" == *include* ]] || continue
    [[ "$line" =~ $include_re ]] || continue
    kind="${BASH_REMATCH[1]}" name="${BASH_REMATCH[2]}"
    target=""
    if [ "$kind" = '"' ]; then
      dir="${file%/*}"
      [ "$dir" = "$file" ] && dir=""
      normalise "$dir/$name"
      candidate="$REPLY"
      if [ -n "$candidate" ] && [ -f "$candidate" ]; then target="$candidate"; fi
    fi
    if [ -z "$target" ]; then
      normalise "$name"
      candidate="$REPLY"
      if [ -n "$candidate" ] && [ -f "$candidate" ]; then target="$candidate"; fi
    fi
    if [ -z "$target" ]; then
      if [ -n "${generated[$name]+x}" ]; then
        to="${layer[${generated[$name]}]}"
        [ "$to" -le "$from" ] || breach "$file" $n "the generated $name belongs to ${generated[$name]}/, a layer above"
      elif [ "$from" -gt $platform_top ] && [ "$from" -le $system_top ]; then
        if [ "$kind" = '"' ]; then
          breach "$file" $n "\"$name\" is no file of the tree nor a generated header"
        elif [[ "$name" =~ $forbidden ]]; then
          breach "$file" $n "<$name> outside platform/, runner/, tests/, bench/ and tools/; reach the machine through platform/*.h"
        fi
      fi
      continue
    fi
    cached_layer "$target"
    to="$REPLY"
    [ -n "$to" ] && [ "$to" -le "$from" ] && continue
    for allowed in "${exceptions[@]+"${exceptions[@]}"}"; do
      [ "$allowed" = "$file>$target" ] && continue 2
    done
    breach "$file" $n "includes $target from a layer above (HACKING.md, Layers)"
  done <"$file"
done

if [ $status -eq 0 ]; then
  echo "check-includes: ok (${#sources[@]} files)"
fi
exit $status
