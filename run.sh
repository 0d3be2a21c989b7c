#!/usr/bin/env bash
# Installs what is missing, builds the release build and runs the example
# scenario, printing its trace. Extra arguments go to `tether` instead.
set -euo pipefail
cd "$(dirname "$0")"
scripts/deps.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)"
if [ $# -gt 0 ]; then
  exec build/release/tether "$@"
fi
exec build/release/tether run content/scenarios/example.json
