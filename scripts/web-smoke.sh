#!/usr/bin/env bash
# The browser smoke test: serves build/web/ on 127.0.0.1 and drives the page
# in headless Chromium (tests/web/smoke.cjs); prints the download size and
# the time to the first frame. playwright-core comes from npm's registry into
# the web cache (~/.cache/tether-web/npm), not into the work tree.
set -euo pipefail
cd "$(dirname "$0")/.."
cache=${TETHER_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/tether-web}
npm_dir=$cache/npm
playwright=1.66.1
if [ ! -f "$npm_dir/node_modules/playwright-core/package.json" ] ||
  [ "$(node -p "require('$npm_dir/node_modules/playwright-core/package.json').version")" != "$playwright" ]; then
  mkdir -p "$npm_dir"
  npm install --prefix "$npm_dir" --no-audit --no-fund --silent "playwright-core@$playwright" >&2
fi

page=build/web
for f in index.html tether.js tether.wasm tether.data; do
  [ -f "$page/$f" ] || { echo "web smoke: $page/$f is missing; run ./web.sh first" >&2; exit 1; }
done
size() { gzip -9 -c "$1" | wc -c; }
total=$(($(size $page/tether.wasm) + $(size $page/tether.data) + $(size $page/tether.js) + $(size $page/index.html)))
echo "download: $(awk -v b="$total" 'BEGIN { printf "%.2f MB", b / 1048576 }') gzip-compressed" \
  "(wasm $(size $page/tether.wasm), data $(size $page/tether.data), js $(size $page/tether.js) bytes)"

port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
python3 -m http.server "$port" --bind 127.0.0.1 --directory "$page" >/dev/null 2>&1 &
server=$!
trap 'kill "$server" 2>/dev/null || true' EXIT
for _ in $(seq 50); do
  python3 -c "import socket; socket.create_connection(('127.0.0.1', $port), 1)" 2>/dev/null && break
  sleep 0.1
done
NODE_PATH=$npm_dir/node_modules node tests/web/smoke.cjs "http://127.0.0.1:$port/"
