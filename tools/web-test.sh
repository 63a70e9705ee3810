#!/usr/bin/env bash
# Builds the web version and tests it in headless Chromium beside the runner of build/
# (tests/web/web_test.py). Skipped, and said so, only where emscripten or Chromium cannot
# be installed or Chromium cannot run.
# Usage: tools/web-test.sh [JOBS]
set -uo pipefail
cd "$(dirname "$0")/.."
jobs="${1:-$(nproc)}"
if ! tools/install-deps.sh web browser; then
  echo "web: skipped: emscripten and Chromium cannot be installed here"
  exit 0
fi
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null &&
  cmake --build build -j "$jobs" --target bludiste-run make_levels &&
  tools/build-web.sh "$jobs" || exit 1
python3 tests/web/web_test.py --page build-web/page --native build
status=$?
[ "$status" -eq 77 ] && exit 0
exit "$status"
