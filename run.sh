#!/usr/bin/env bash
# Installs what is missing, builds the release build and starts the game in
# a window from Boot. With no display it says so and plays the whole-game
# walkthrough headless instead, with a short summary. Extra arguments go to
# `tether` instead.
set -euo pipefail
cd "$(dirname "$0")"
scripts/deps.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "${TETHER_JOBS:-$(nproc)}"
if [ $# -gt 0 ]; then
  exec build/release/tether "$@"
fi
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec build/release/tether play
fi

walkthrough=content/scenarios/walkthrough_whole_game.json
[ -f "$walkthrough" ] || walkthrough=content/scenarios/walkthrough_full_stretch.json
echo "No display: playing $walkthrough headless instead."
trace=$(mktemp)
trap 'rm -f "$trace"' EXIT
start=$(date +%s.%N)
code=0
build/release/tether run "$walkthrough" >"$trace" || code=$?
end=$(date +%s.%N)
chapters=$(grep -o '"pref":"chapter","value":[0-9]*' "$trace" | sed 's/.*://' | sort -n | tail -1)
game=$(tail -n 1 "$trace" | grep -o '"t":[0-9.e+-]*' | sed 's/"t"://')
printf 'chapters completed: %s\n' "${chapters:-0}"
printf 'game time: %.1f s\n' "${game:-0}"
awk -v a="$start" -v b="$end" 'BEGIN { printf "wall time: %.1f s\n", b - a }'
[ "$code" -eq 0 ] && echo "walkthrough: every expect held" || echo "walkthrough: exit code $code"
exit "$code"
