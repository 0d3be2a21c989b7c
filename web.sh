#!/usr/bin/env bash
# The game in the browser (WebAssembly + WebGL2).
#   ./web.sh                 install what is missing, build the libraries (cached) and
#                            the page into build/web/
#   ./web.sh test            the above, then the test suites under node and the browser
#                            smoke test in headless Chromium
#   ./web.sh serve [--lan] [--port N]
#                            serve build/web/ on 127.0.0.1 (with --lan, on every
#                            interface, for a phone on the same network)
# TETHER_WEB_JOBS sets the parallel jobs (default 4).
set -euo pipefail
cd "$(dirname "$0")"
jobs=${TETHER_WEB_JOBS:-4}

serve() {
  local host=127.0.0.1 port=8080
  while [ $# -gt 0 ]; do
    case "$1" in
      --lan) host=0.0.0.0 ;;
      --port) port=$2; shift ;;
      *) echo "web.sh serve: unknown option $1" >&2; exit 2 ;;
    esac
    shift
  done
  [ -f build/web/index.html ] || { echo "web.sh: no build/web/index.html; run ./web.sh first" >&2; exit 1; }
  if [ "$host" = 0.0.0.0 ]; then
    echo "Serving on the local network: http://$(hostname -I | awk '{print $1}'):$port/" >&2
  else
    echo "Serving http://127.0.0.1:$port/" >&2
  fi
  exec python3 -m http.server "$port" --bind "$host" --directory build/web
}

build() {
  TETHER_WEB_PREFIX=$(scripts/web-deps.sh | tail -1)
  export TETHER_WEB_PREFIX NODE_PATH=/usr/share/nodejs
  # A new library prefix (other versions) invalidates what CMake found before.
  local seen=build/web-build/.tether-prefix
  if [ -f "$seen" ] && [ "$(cat "$seen")" != "$TETHER_WEB_PREFIX" ]; then
    rm -f build/web-build/CMakeCache.txt
  fi
  cmake --preset web >/dev/null
  echo "$TETHER_WEB_PREFIX" >"$seen"
  cmake --build --preset web -j "$jobs"
}

case "${1:-build}" in
  build) build ;;
  test)
    shift
    build
    ctest --preset web -j "$jobs" "$@"
    if [ -f build/web/index.html ]; then
      scripts/web-smoke.sh
    else
      echo "web.sh: no page to smoke-test (the window renderer is not built yet)" >&2
    fi
    ;;
  serve) shift; serve "$@" ;;
  *) sed -n '2,10p' "$0" >&2; exit 2 ;;
esac
