#!/usr/bin/env bash
# Builds the web version and serves it on this machine (http://127.0.0.1:8000/, or PORT).
# The browser keeps the game's files by the address: open it always as the server names it.
set -euo pipefail
cd "$(dirname "$0")"
tools/install-deps.sh web
tools/build-web.sh
port="${PORT:-8000}"
echo "Bludiště: http://127.0.0.1:$port/ (Ctrl+C ends the server)"
exec python3 -m http.server --bind 127.0.0.1 --directory build-web/page "$port"
