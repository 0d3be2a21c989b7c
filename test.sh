#!/usr/bin/env bash
# Installs what is missing, builds the debug build (AddressSanitizer and
# UndefinedBehaviorSanitizer) and runs every test through ctest.
set -euo pipefail
cd "$(dirname "$0")"
scripts/deps.sh
preset=${TETHER_PRESET:-debug}
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" -j "$(nproc)"
ctest --preset "$preset" -j "$(nproc)" "$@"
