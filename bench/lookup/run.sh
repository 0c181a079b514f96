#!/usr/bin/env bash
# The lookup hints' benchmarks in one command: writes synthetic data at full
# size and ten times it (web/tools/synth.ts) into a temporary directory and
# runs each benchmark of this folder over both, and the word forms over real
# English headwords once. Prints their figures.
#   bash bench/lookup/run.sh [--smoke]
# --smoke, the test command's smoke run: the full size only, fewest rounds.
set -euo pipefail
cd "$(dirname "$0")/../../web"
scales=(1 10)
slip_rounds=5
if [ "${1:-}" = --smoke ]; then
  scales=(1)
  slip_rounds=1
elif [ $# -gt 0 ]; then
  echo "usage: bench/lookup/run.sh [--smoke]" >&2
  exit 2
fi

data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
dirs=()
for scale in "${scales[@]}"; do
  npm run --silent synth -- --out "$data/x$scale" --scale "$scale"
  dirs+=("$data/x$scale")
done

for dir in "${dirs[@]}"; do
  echo "## word forms, ${dir##*/}"
  node --expose-gc --import tsx ../bench/lookup/word_forms.mts "$dir"
  echo "## Karen slips, ${dir##*/}"
  node --import tsx ../bench/lookup/karen_slips.mjs "$dir" "$slip_rounds"
  echo "## words inside meanings, ${dir##*/}"
  node --expose-gc --import tsx ../bench/lookup/inside.mjs "$dir"
done
echo '## "did you mean"'
node --import tsx ../bench/lookup/spelling.mjs "${dirs[@]}"
echo '## word forms over 15,000 real English headwords'
node --import tsx ../bench/lookup/word_forms_accuracy.mts
