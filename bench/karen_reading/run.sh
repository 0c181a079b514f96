#!/usr/bin/env bash
# What the Latin reading of Karen text costs in the running program: one
# reading over the records of full-scale synthetic data (whose Karen text is
# made of the syllables of real Sgaw Karen words), bad input, and Enter to a
# card with its reading in both views.
#   bash bench/karen_reading/run.sh [runs]      (default 5)
# Writes the data to build/bench-karen-reading/data, builds lexivane_automation
# packed with it in build/bench-karen-reading/app, and runs bench.mjs against
# it on a private Xvfb. Not part of the tests.
#   bash bench/karen_reading/run.sh --smoke BUILD_DIR
# the test command's smoke run: one run against the program the end-to-end
# tests pack with full-scale synthetic data in BUILD_DIR.
set -euo pipefail
repo="$(cd "$(dirname "$0")/../.." && pwd)"

if [ "${1:-}" = --smoke ]; then
  app="${2:?usage: bench/karen_reading/run.sh --smoke BUILD_DIR}/tests/e2e/lexivane_automation_long"
  [ -x "$app" ] || { echo "$app is missing: build build/test first" >&2; exit 1; }
  source "$repo/scripts/xvfb.sh"
  trap stop_xvfb EXIT
  start_xvfb
  node "$repo/bench/karen_reading/bench.mjs" "$app" 1
  exit
fi
out="$repo/build/bench-karen-reading"
mkdir -p "$out"

# Rewritten only when it changes, so that the app is not repacked at every run.
(cd "$repo/web" && npm run --silent synth -- --out "$out/data.new")
mkdir -p "$out/data"
for f in "$out/data.new"/*.json; do
  cmp -s "$f" "$out/data/$(basename "$f")" || cp "$f" "$out/data/"
done
rm -rf "$out/data.new"
cmake -S "$repo" -B "$out/app" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DLEXIVANE_DATA_DIR="$out/data" -DLEXIVANE_BUILD_TESTS=ON -DLEXIVANE_BUILD_BENCHMARKS=OFF >/dev/null
cmake --build "$out/app" --target lexivane_automation -j2 >&2

source "$repo/scripts/xvfb.sh"
trap stop_xvfb EXIT
start_xvfb
node "$repo/bench/karen_reading/bench.mjs" "$out/app/shell/lexivane_automation" "${1:-5}"
