#!/usr/bin/env bash
# Prepares the player's own game directory from a build: the game and the data files the
# build lists, each put there only where nothing of the player's is lost. Prints the
# directory's path; what it did goes to standard error.
# Usage: tools/prepare-player-dir.sh BUILD_DIR [PLAYER_DIR]
# The player's directory is PLAYER_DIR, else $BLUDISTE_DIR, else
# ${XDG_DATA_HOME:-~/.local/share}/bludiste. It must not lie inside the build.
#
# A data file is copied when it is missing or when the build's differs from it and it holds
# nothing of the player's:
# - a level set holds the player's high-score table in its header, and, when its title no
#   longer protects it, levels the player saved into it. It is replaced only when its
#   header is byte for byte the header of the build's set, which is a freshly initialised
#   one with the protected title (the suite checks that); otherwise the new set is put
#   beside it as NAME01.BLD, NAME02.BLD, ... (the first name that is free or holds nothing
#   of the player's either), and the player keeps his own;
# - every other data file (the picture library, the read-me) is only read by the game and
#   is replaced.
# The player's other files (settings, saved games, his own level sets) are never touched.
# The game itself is replaced each time: it takes its directory from where it runs.
set -euo pipefail

build="${1:?usage: prepare-player-dir.sh BUILD_DIR [PLAYER_DIR]}"
player="${2:-${BLUDISTE_DIR:-${XDG_DATA_HOME:-$HOME/.local/share}/bludiste}}"
game_dir="$build/game"
list="$build/game-data-files.txt"
say() { echo "prepare-player-dir: $*" >&2; }
die() { say "$*"; exit 1; }

[ -s "$list" ] || die "no list of data files at $list (build the game first)"
[ -x "$game_dir/bludiste" ] || die "no game at $game_dir/bludiste (build the game first)"
build_real="$(realpath -m "$build")"
player_real="$(realpath -m "$player")"
case "$player_real/" in
  "$build_real"/*) die "the player's directory $player lies inside the build $build, which rebuilds overwrite" ;;
esac
mkdir -p "$player"

# Copies the build's file over the player's in one rename, so that a failed copy leaves the
# old file whole and a game still running keeps the executable it started.
install_file() {   # install_file FROM TO
  local temporary
  temporary="$(dirname "$2")/.$(basename "$2").new.$$"
  cp -p "$1" "$temporary"
  mv -f "$temporary" "$2"
}

# The level set `set` holds nothing of the player's: its header record (the first 2516
# bytes, scrambled alike in both) is that of the build's set.
nothing_of_player() {   # nothing_of_player SET SHIPPED
  cmp -s -n 2516 "$1" "$2"
}

# The new level set beside the player's own: the first NAMEnn.BLD that is missing, already
# is the new set, or holds nothing of the player's.
put_beside() {   # put_beside SHIPPED NAME
  local stem="${2%.*}" ext="${2##*.}" k candidate
  stem="${stem:0:6}"
  for k in $(seq -w 1 99); do
    candidate="$stem$k.$ext"
    if [ ! -e "$player/$candidate" ]; then
      install_file "$1" "$player/$candidate"
    elif cmp -s "$1" "$player/$candidate"; then
      :
    elif nothing_of_player "$player/$candidate" "$1"; then
      install_file "$1" "$player/$candidate"
    else
      continue
    fi
    say "your $2 holds your scores or levels and stays; the new one is $candidate"
    return 0
  done
  die "no free name for the new $2 beside yours"
}

while IFS= read -r name; do
  [ -n "$name" ] || continue
  shipped="$game_dir/$name"
  mine="$player/$name"
  [ -f "$shipped" ] || die "the build has no $name"
  if [ ! -e "$mine" ]; then
    install_file "$shipped" "$mine"
  elif cmp -s "$shipped" "$mine"; then
    :
  elif [ "${name##*.}" != BLD ] || nothing_of_player "$mine" "$shipped"; then
    install_file "$shipped" "$mine"
    say "$name updated"
  else
    put_beside "$shipped" "$name"
  fi
done <"$list"

install_file "$game_dir/bludiste" "$player/bludiste"
echo "$player"
