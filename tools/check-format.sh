#!/usr/bin/env bash
# The lines a change adds to the C++ sources are formatted as .clang-format says; lines it
# leaves alone are not looked at, so old code is reformatted only where it is changed
# anyway. The change is everything since BASE: by default the last commit that landed on
# main before this one, that is the merge base with origin/main (or main) when HEAD is not
# on it, else HEAD's first parent (a merge's main side); BLUDISTE_FORMAT_BASE or the
# argument names another. A moved file counts only with the lines its move changed.
# Lists each file whose changed lines clang-format would write otherwise, with the diff,
# and fails; without a base to compare with (a clone of one commit) it says so and passes.
# With --fix, formats those lines in place instead.
# Usage: tools/check-format.sh [--fix] [BASE]
set -euo pipefail
cd "$(dirname "$0")/.."
fix=0
if [ "${1:-}" = "--fix" ]; then fix=1; shift; fi
format="${CLANG_FORMAT:-clang-format}"
command -v "$format" >/dev/null || { echo "check-format: no $format (tools/install-deps.sh test)" >&2; exit 1; }

base="${1:-${BLUDISTE_FORMAT_BASE:-}}"
if [ -z "$base" ]; then
  for main in origin/main main; do
    git rev-parse -q --verify "$main^{commit}" >/dev/null || continue
    if ! git merge-base --is-ancestor HEAD "$main"; then
      base="$(git merge-base HEAD "$main" || true)"
      break
    fi
  done
  if [ -z "$base" ]; then
    base="$(git rev-parse -q --verify 'HEAD^1^{commit}' || true)"
  fi
fi
if [ -z "$base" ]; then
  echo "check-format: no earlier commit to compare with; nothing checked"
  exit 0
fi

status=0
checked=0
sources=('*.cpp' '*.h' '*.cc' '*.hpp' '*.c')
# The new side's changed line ranges, "FILE START END" a line, of the working tree against
# base; renames are found among all the sources at once, so a moved file brings only the
# lines its move changed.
declare -A ranges=()
while read -r file start end; do
  ranges[$file]+=" --lines=$start:$end"
done < <(git diff -U0 -M --no-color --diff-filter=AMR "$base" -- "${sources[@]}" |
         awk '/^\+\+\+ / { file = substr($0, 7); next }
              /^@@ / { split($3, n, ","); count = (n[2] == "" ? 1 : n[2]) + 0;
                       start = substr(n[1], 2) + 0;
                       if (count > 0 && file != "") print file, start, start + count - 1 }')
for file in "${!ranges[@]}"; do
  [ -f "$file" ] || continue
  read -r -a lines <<<"${ranges[$file]}"
  checked=$((checked + 1))
  if [ $fix -eq 1 ]; then
    "$format" --style=file -i "${lines[@]}" "$file"
    continue
  fi
  if ! out="$("$format" --style=file "${lines[@]}" "$file" | diff -u --label "$file" --label "$file (formatted)" "$file" -)"; then
    printf '%s\n' "$out"
    status=1
  fi
done

if [ $status -ne 0 ]; then
  echo "check-format: the changed lines above are not formatted; run tools/check-format.sh --fix" \
       "or clang-format --lines on them" >&2
else
  echo "check-format: ok ($checked changed files since $(git rev-parse --short "$base"))"
fi
exit $status
