#!/usr/bin/env bash
# Runs one fuzz target for a while over its seeds:
#   run.sh BINARY NAME SECONDS WORK_DIR GAME_DIR [libFuzzer options...]
# The seeds are the files kept in corpus/NAME (small files of our own and every finding's
# reproducer) and the data file the build made for the target in GAME_DIR; new inputs go
# to WORK_DIR/NAME/corpus, findings to WORK_DIR/NAME/findings. The status is libFuzzer's:
# 0 when nothing was found.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
bin=$1 name=$2 seconds=$3 work=$4 game=$5
shift 5
mkdir -p "$work/$name/corpus" "$work/$name/seeds" "$work/$name/findings"
case "$name" in
  level_set) cp -f "$game/BLUDISTE.BLD" "$work/$name/seeds/" ;;
  pictures) cp -f "$game/OBRAZKY.OBR" "$work/$name/seeds/" ;;
esac
dict=()
[ -f "$here/$name.dict" ] && dict=(-dict="$here/$name.dict")
exec "$bin" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
  -artifact_prefix="$work/$name/findings/" "${dict[@]}" "$@" \
  "$work/$name/corpus" "$work/$name/seeds" "$here/corpus/$name"
