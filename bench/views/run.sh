#!/usr/bin/env bash
# Builds what the lookup-view benchmark needs and runs it: full-scale synthetic
# data under build/bench-views/data, lexivane_automation packed with it in
# build/bench-views/app, then bench.mjs against that program on a private Xvfb.
#   bash bench/views/run.sh [runs] [scale]
# scale: the data's size in multiples of the dictionary's (default 1); each
# scale has its own data and program directories. LEXIVANE_BENCH_MODE=composited
# runs the program with the engine's composited renderer for comparison.
#   bash bench/views/run.sh --smoke BUILD_DIR
# the test command's smoke run (see the end of bench/CMakeLists.txt).
set -euo pipefail
repo="$(cd "$(dirname "$0")/../.." && pwd)"

if [ "${1:-}" = --smoke ]; then
  # The test command's smoke run: the program the end-to-end tests pack with
  # full-scale synthetic data in BUILD_DIR; two runs, as the second differs.
  app="${2:?usage: bench/views/run.sh --smoke BUILD_DIR}/tests/e2e/lexivane_automation_long"
  [ -x "$app" ] || { echo "$app is missing: build the target bench_smoke first" >&2; exit 1; }
  source "$repo/scripts/xvfb.sh"
  trap stop_xvfb EXIT
  start_xvfb
  LEXIVANE_BENCH_SMOKE=1 node "$repo/bench/views/bench.mjs" "$app" 2
  exit
fi

scale="${2:-1}"
out="$repo/build/bench-views"
[ "$scale" = 1 ] || out="$repo/build/bench-views-x$scale"
mkdir -p "$out"

# Rewritten only when it changes, so that the app is not repacked at every run.
(cd "$repo/web" && npm run --silent synth -- --out "$out/data.new" --scale "$scale")
mkdir -p "$out/data"
for f in "$out/data.new"/*.json; do
  cmp -s "$f" "$out/data/$(basename "$f")" || cp "$f" "$out/data/"
done
rm -rf "$out/data.new"
# lexivane_automation is defined with the tests.
cmake -S "$repo" -B "$out/app" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DLEXIVANE_DATA_DIR="$out/data" -DLEXIVANE_BUILD_TESTS=ON -DLEXIVANE_BUILD_BENCHMARKS=OFF >/dev/null
cmake --build "$out/app" --target lexivane_automation -j2 >&2

source "$repo/scripts/xvfb.sh"
trap stop_xvfb EXIT
start_xvfb
LEXIVANE_BENCH_SCALE="$scale" node "$repo/bench/views/bench.mjs" "$out/app/shell/lexivane_automation" "${1:-7}"
