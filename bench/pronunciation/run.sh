#!/usr/bin/env bash
# What the English card's pronunciations cost: the bytes the packed table
# adds to the executable, and, in the running program, memory with no card
# opened and after, and the time from Enter to a card with its pronunciation.
#   bash bench/pronunciation/run.sh [runs]      (default 5)
# Builds lexivane_automation over a dictionary of the shipped one's size whose
# every key is a word of the pronouncing dictionary (bench/pronunciation/data.mts)
# under build/bench-pronunciation/, and runs bench.mjs against it on a private
# Xvfb. Not part of the tests.
set -euo pipefail
repo="$(cd "$(dirname "$0")/../.." && pwd)"
out="$repo/build/bench-pronunciation"
mkdir -p "$out"

(cd "$repo/web" && node --import tsx ../bench/pronunciation/data.mts "$out/data") >&2
cmake -S "$repo" -B "$out/app" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DLEXIVANE_DATA_DIR="$out/data/dict" -DLEXIVANE_BUILD_TESTS=ON -DLEXIVANE_BUILD_BENCHMARKS=OFF >/dev/null
cmake --build "$out/app" --target lexivane_automation lexivane lexivane_asset_gen -j2 >&2

# The bytes the generator packs for a page build: its Brotli streams, which
# the executable carries as they are (the index adds a row per file).
table_bytes() {
  rm -rf "$out/gen" && mkdir -p "$out/gen"
  "$out/app/content/lexivane_asset_gen" "$1" "$out/gen/table" embedded_asset_table
  cat "$out/gen"/table.*.bin | wc -c
}
# A copy of a page build without its pronunciations.
without() {
  rm -rf "$out/without" && cp -r "$1" "$out/without" && rm "$out/without/pronunciation.json"
  echo "$out/without"
}
added() {
  local with
  with=$(table_bytes "$1")
  echo $((with - $(table_bytes "$(without "$1")")))
}

sample_out="$out/sample-web"
(cd "$repo/web" && npm run --silent build -- --out "$sample_out") >&2
strip -o "$out/lexivane.stripped" "$out/app/shell/lexivane"
echo "Pronunciation data in the executable (goal: at most 1 MB, 1,000,000 bytes)"
printf '  %-58s %9s bytes\n' \
  "the shipped sample (3 keys):" "$(added "$sample_out")" \
  "14,745 keys, every one a word with a pronunciation:" "$(added "$out/app/web/out")" \
  "every word of the pronouncing dictionary (the bound):" "$(table_bytes "$out/data/every-word")"
printf '  %-58s %9s bytes\n' "the stripped executable over the 14,745 keys, for scale:" \
  "$(stat -c %s "$out/lexivane.stripped")"

source "$repo/scripts/xvfb.sh"
trap stop_xvfb EXIT
start_xvfb
node "$repo/bench/pronunciation/bench.mjs" "$out/app/shell/lexivane_automation" "${1:-5}"
