#!/usr/bin/env bash
# Regenerates the README's pictures with `tether play --screenshot`: one
# picture per scenario under scripts/shots/ (docs/pictures/NAME.png). Uses
# $TETHER_BIN, else the release build, else the debug build; without a
# display it runs under xvfb-run. Re-run it whenever the scenes change.
set -euo pipefail
cd "$(dirname "$0")/.."
bin=${TETHER_BIN:-}
for b in build/release/tether build/debug/tether; do
  [ -z "$bin" ] && [ -x "$b" ] && bin=$b
done
[ -n "$bin" ] || { echo "screenshots: build tether first (cmake --build --preset release)" >&2; exit 1; }
wrap=()
if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}${SDL_VIDEODRIVER:-}" ]; then
  wrap=(xvfb-run -a -s "-screen 0 1920x1080x24")
fi
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0}
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy} # pictures need no sound device
mkdir -p docs/pictures
for shot in scripts/shots/*.json; do
  name=$(basename "$shot" .json)
  [ "$name" = "${name^}" ] && continue # capitalised files are scenes, not shots
  "${wrap[@]}" "$bin" play --scenario "$shot" --size 960x540 --screenshot "docs/pictures/$name.png" >/dev/null
  echo "docs/pictures/$name.png"
done
