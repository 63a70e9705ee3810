#!/usr/bin/env bash
# The long fuzz run: the fuzz targets side by side for SECONDS each (default 600), their
# corpora kept between runs in build-fuzz/fuzz-long/NAME, then each one's executions and
# coverage. Needs clang with libFuzzer (tools/install-deps.sh installs it).
#   tools/fuzz.sh [SECONDS] [NAME...]      NAME: level_set pictures settings usage_log ...
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-600}
[ $# -gt 0 ] && shift
cmake -S . -B build-fuzz -DCMAKE_CXX_COMPILER=clang++ -DBLUDISTE_FUZZ=ON \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build-fuzz -j 8 >/dev/null
names=("$@")
if [ ${#names[@]} -eq 0 ]; then
  for bin in build-fuzz/tests/fuzz/fuzz_*; do names+=("${bin##*/fuzz_}"); done
fi
work=build-fuzz/fuzz-long
mkdir -p "$work"
pids=()
for name in "${names[@]}"; do
  tests/fuzz/run.sh "build-fuzz/tests/fuzz/fuzz_$name" "$name" "$seconds" "$work" build-fuzz/game \
    >"$work/$name.log" 2>&1 &
  pids+=($!)
done
failed=0
for i in "${!names[@]}"; do
  status=0
  wait "${pids[$i]}" || status=$?
  name=${names[$i]}
  coverage=$(grep -E '^#[0-9]+[[:space:]]+DONE' "$work/$name.log" | tail -1 | sed -E 's/.*DONE[[:space:]]+//' || true)
  execs=$(grep -E '^stat::number_of_executed_units' "$work/$name.log" | awk '{print $2}' || true)
  printf '%-11s status %d  executions %s  %s\n' "$name" "$status" "${execs:-?}" "${coverage:-?}"
  if [ "$status" -ne 0 ]; then
    failed=1
    echo "  findings in $work/$name/findings (log: $work/$name.log)"
  fi
done
exit $failed
