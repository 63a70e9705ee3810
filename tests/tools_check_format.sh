#!/usr/bin/env bash
# The format check on a scratch repository: old code that is not formatted passes while
# nobody touches it, a moved file passes, a changed line that is formatted passes, and a
# changed line that is not fails and is shown; without an earlier commit it passes.
# Usage: tools_check_format.sh CHECKER
set -u
checker="$(cd "$(dirname "${1:?usage: tools_check_format.sh CHECKER}")" && pwd)/$(basename "$1")"
source_root="$(cd "$(dirname "$checker")/.." && pwd)"
fail() { echo "tools_check_format: FAIL: $*" >&2; exit 1; }
command -v clang-format >/dev/null || { echo "tools_check_format: no clang-format, skipped"; exit 77; }
repo="$(mktemp -d "${TMPDIR:-/tmp}/bludiste-format-XXXXXX")"
trap 'rm -rf "$repo"' EXIT
mkdir -p "$repo/tools" "$repo/game"
cp "$checker" "$repo/tools/check-format.sh"
cp "$source_root/.clang-format" "$repo/"
cd "$repo" || exit 1
git init -q -b main . && git config user.email t@example.invalid && git config user.name t
check() { BLUDISTE_FORMAT_BASE="" tools/check-format.sh "$@" 2>&1; }

printf 'int   old ( int a ){return a+1;}\n' >game/old.cpp
printf 'int   other ( int a ){return a;}\n' >game/other.cpp
git add -A && git commit -qm one
out="$(check)" || fail "a clone of one commit failed: $out"

printf '// a note\n' >notes.txt
git add -A && git commit -qm two
out="$(check)" || fail "untouched old code failed: $out"

git mv game/old.cpp game/moved.cpp && git commit -qm three
out="$(check)" || fail "a moved file failed: $out"

printf 'int added(int a) { return a * 2; }\n' >>game/moved.cpp
git commit -qam four
out="$(check)" || fail "a formatted new line failed: $out"

printf 'int   bad ( int a ){return a;}\n' >>game/other.cpp
git commit -qam five
out="$(check)" && fail "an unformatted new line passed: $out"
grep -qF '+int bad(int a) { return a; }' <<<"$out" || fail "the fix is not shown: $out"
grep -qF 'old' <<<"$out" && fail "old code is shown: $out"
tools/check-format.sh --fix >/dev/null 2>&1
out="$(check)" || fail "--fix left the line as it was: $out"
grep -qF 'int   other' game/other.cpp || fail "--fix reformatted an old line"
echo "tools_check_format: ok"
