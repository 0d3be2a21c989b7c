#!/usr/bin/env bash
# Installs what is missing, builds the debug build (AddressSanitizer and
# UndefinedBehaviorSanitizer) and runs every test through ctest. TETHER_JOBS
# sets the parallel jobs (default: every core).
set -euo pipefail
cd "$(dirname "$0")"
scripts/deps.sh
preset=${TETHER_PRESET:-debug}
cmake --preset "$preset" >/dev/null
jobs=${TETHER_JOBS:-$(nproc)}
cmake --build --preset "$preset" -j "$jobs"
ctest --preset "$preset" -j "$jobs" "$@"
