#!/usr/bin/env bash
# Installs the Debian packages that are missing: "play" (the default) what building and
# running the game needs, "test" that and what the tests, the smoke run and the benchmarks
# need.
# Usage: tools/install-deps.sh [play|test]
set -euo pipefail
set_name="${1:-play}"
packages=(g++ cmake make pkg-config libsdl2-dev libpng-dev)
case "$set_name" in
  play) ;;
  test) packages+=(libgtest-dev libbenchmark-dev xvfb xdotool xauth desktop-file-utils) ;;
  *) echo "usage: $0 [play|test]" >&2; exit 2 ;;
esac
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
echo "Installing: ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
