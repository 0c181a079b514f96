#!/usr/bin/env bash
# What the English card's pronunciations cost: the bytes the packed table
# adds to the executable, and, in the running program, memory with no card
# opened and after, and the time from Enter to a card with its pronunciation.
#   bash bench/pronunciation/run.sh [runs]      (default 5)
# Builds lexivane_automation over a dictionary of the shipped one's size whose
# every key is a word of the pronouncing dictionary (bench/pronunciation/data.mts)
# under build/bench-pronunciation/, and runs bench.mjs against it on a private
# Xvfb. Not part of the tests, but for the smoke run below.
#   bash bench/pronunciation/run.sh --smoke BUILD_DIR
# the test command's smoke run: one run against the same program and data as
# BUILD_DIR's target lexivane_automation_pronunciation packs (bench/CMakeLists.txt).
set -euo pipefail
repo="$(cd "$(dirname "$0")/../.." && pwd)"
source "$repo/scripts/xvfb.sh"

smoke=false
if [ "${1:-}" = --smoke ]; then
  smoke=true
  build="$(cd "${2:?usage: bench/pronunciation/run.sh --smoke BUILD_DIR}" && pwd)"
  runs=1
  out=$(mktemp -d)
  trap 'stop_xvfb; rm -rf "$out"' EXIT
  data="$build/bench/pronunciation-data"
  app="$build/bench/lexivane_automation_pronunciation"
  keys_out="$build/bench/pronunciation-web"
  sample_out="$build/web/out"
  asset_gen="$build/content/lexivane_asset_gen"
  [ -x "$app" ] || { echo "$app is missing: build the target bench_smoke first" >&2; exit 1; }
  export LEXIVANE_BENCH_SMOKE=1
else
  runs="${1:-5}"
  out="$repo/build/bench-pronunciation"
  trap stop_xvfb EXIT
  mkdir -p "$out"
  data="$out/data"
  (cd "$repo/web" && node --import tsx ../bench/pronunciation/data.mts "$data") >&2
  cmake -S "$repo" -B "$out/app" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DLEXIVANE_DATA_DIR="$data/dict" -DLEXIVANE_BUILD_TESTS=ON -DLEXIVANE_BUILD_BENCHMARKS=OFF >/dev/null
  cmake --build "$out/app" --target lexivane_automation lexivane lexivane_asset_gen -j2 >&2
  app="$out/app/shell/lexivane_automation"
  keys_out="$out/app/web/out"
  sample_out="$out/sample-web"
  (cd "$repo/web" && npm run --silent build -- --out "$sample_out") >&2
  asset_gen="$out/app/content/lexivane_asset_gen"
fi

source "$repo/bench/table_bytes.sh"

echo "Pronunciation data in the executable (goal: at most 1 MB, 1,000,000 bytes)"
printf '  %-58s %9s bytes\n' \
  "the shipped sample (3 keys):" "$(added_bytes "$sample_out" pronunciation.json)" \
  "14,745 keys, every one a word with a pronunciation:" "$(added_bytes "$keys_out" pronunciation.json)" \
  "every word of the pronouncing dictionary (the bound):" "$(table_bytes "$data/every-word")"
if ! $smoke; then
  strip -o "$out/lexivane.stripped" "$out/app/shell/lexivane"
  printf '  %-58s %9s bytes\n' "the stripped executable over the 14,745 keys, for scale:" \
    "$(stat -c %s "$out/lexivane.stripped")"
fi

start_xvfb
node "$repo/bench/pronunciation/bench.mjs" "$app" "$runs"
