#!/usr/bin/env bash
# Installs the Debian packages that are missing, by groups: "play" (always) what building
# and running the game needs; "test" what the tests, the smoke runs and the benchmarks need
# beside it; "web" what the web version needs (emscripten, python3's web server);
# "browser" Chromium for its tests.
# Usage: tools/install-deps.sh [play|test|web|browser]...
set -euo pipefail
packages=(g++ cmake make pkg-config libsdl2-dev libx11-dev libxext-dev libpng-dev)
for group in "$@"; do
  case "$group" in
    play) ;;
    test) packages+=(libgtest-dev libbenchmark-dev xvfb xdotool xauth openbox bindfs x11-utils x11-apps python3
                    desktop-file-utils appstream
                    sshfs openssh-server openssh-client   # the usage log on a real sshfs share of a local sshd
                    strace                                # bench/game_wakeups.sh counts system calls
                    clang libclang-rt-14-dev              # clang: the fuzz targets (libFuzzer)
                    clang-format git) ;;                  # tools/check-format.sh
    web) packages+=(emscripten python3) ;;
    browser) packages+=(chromium) ;;
    *) echo "usage: $0 [play|test|web|browser]..." >&2; exit 2 ;;
  esac
done
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
echo "Installing: ${missing[*]}"
# The sshfs test starts an sshd of its own on 127.0.0.1; the system's sshd that the package
# brings stays off (Debian's service does not start while this file is there).
if [[ " ${missing[*]} " == *" openssh-server "* ]]; then
  $sudo mkdir -p /etc/ssh
  $sudo touch /etc/ssh/sshd_not_to_be_run
fi
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
