#!/usr/bin/env bash
# Builds the libFuzzer targets (clang 14, AddressSanitizer and UBSan) in
# build/fuzz and runs each for SECONDS (default 45) from its seed corpus of
# shipped content. Fails when any target finds something; what it found is
# in build/fuzz/findings/<target>/ and its log in build/fuzz/logs/.
#   scripts/fuzz.sh [SECONDS] [TARGET...]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-45}
shift || true
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=(scene_loader scenario asset_file progress_store session)
jobs=${TETHER_JOBS:-$(nproc)}

cmake -G Ninja -B build/fuzz -DCMAKE_CXX_COMPILER=clang++-14 -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DTETHER_SANITIZE=ON -DTETHER_FUZZ=ON -DTETHER_BENCH=OFF -DTETHER_WERROR=OFF >/dev/null
cmake --build build/fuzz --target fuzz_targets -j "$jobs"

# Seeds are copied flat, so that a folder of scenes does not seed the scenario targets.
seed() {
  local dir=build/fuzz/seeds/$1
  shift
  rm -rf "$dir" && mkdir -p "$dir"
  local f
  for f in "$@"; do [ -f "$f" ] && cp "$f" "$dir/$(echo "${f#content/}" | tr / _)"; done
  return 0
}
shopt -s nullglob globstar
seed scene_loader content/scenes/**/*.json content/scenarios/fixtures/**/*.json content/prefabs/**/*.json
seed scenario content/scenarios/*.json
seed session content/scenarios/*.json
seed asset_file content/assets/**/*.json fuzz/seeds/asset_file/*
seed progress_store fuzz/seeds/progress_store/*

failed=0
for t in "${targets[@]}"; do
  mkdir -p "build/fuzz/corpus/$t" "build/fuzz/findings/$t" build/fuzz/logs
  log=build/fuzz/logs/$t.log
  # libFuzzer stops at a folder that is not there: a target without kept inputs has none.
  dirs=("build/fuzz/corpus/$t" "build/fuzz/seeds/$t")
  [ -d "tests/regressions/$t" ] && dirs+=("tests/regressions/$t")
  echo "fuzz: $t for ${seconds}s"
  if ! ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
      "build/fuzz/fuzz/${t}_fuzz" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=4096 \
      -max_len=65536 -print_final_stats=1 -artifact_prefix="build/fuzz/findings/$t/" \
      "${dirs[@]}" >"$log" 2>&1; then
    echo "fuzz: $t FOUND something (see $log and build/fuzz/findings/$t/)" >&2
    grep -E "^(==[0-9]+==ERROR|SUMMARY|$t:)" "$log" | head -5 >&2 || true
    failed=1
  fi
  { grep -E "stat::(number_of_executed_units|average_exec_per_sec|peak_rss_mb)" "$log" || true; } | tr "\n" " "
  echo
done
exit $failed
