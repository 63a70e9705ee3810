#!/usr/bin/env bash
# Kills a run that saves game after game at random moments, ROUNDS times, and checks after
# each kill that the saved-games file is one the program wrote whole; prints the figures.
#   bench/saves_kill.sh [BUILD_DIR] [ROUNDS]
set -euo pipefail
build="${1:-build}"
rounds="${2:-500}"
BLUDISTE_KILL_ROUNDS="$rounds" "$build/tests/bludiste_tests" \
  --gtest_filter='SavedGamesKill.*' --gtest_brief=1 | grep -E 'figures|Failure|FAILED|PASSED|torn'
