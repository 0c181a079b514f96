#!/usr/bin/env bash
# What the English card's definitions and the cards' links cost: the bytes
# the definitions add to the executable, and, in the running program, memory
# with no card opened and after, Enter to a card with its definitions, a link
# followed and Alt+Left back (bench.mjs), and Enter to the settled screen at
# the X server beside the floor window's echo of a key, in the same run
# (bench/pixels/pixels.mjs, its "lexivane cards" target).
#   bash bench/definitions/run.sh [runs]      (default 5)
# Builds lexivane_automation over 15,000 real English headwords
# (bench/definitions/data.mts) under build/bench-definitions/, with the floor
# window and xpixels, and runs both on a private Xvfb. Not part of the tests,
# but for the smoke run below.
#   bash bench/definitions/run.sh --smoke BUILD_DIR
# the test command's smoke run: one run against the program BUILD_DIR's target
# lexivane_automation_definitions packs (bench/CMakeLists.txt), and one round
# of the screen's figures with BUILD_DIR's floor window and xpixels.
set -euo pipefail
repo="$(cd "$(dirname "$0")/../.." && pwd)"

smoke=false
if [ "${1:-}" = --smoke ]; then
  smoke=true
  build="$(cd "${2:?usage: bench/definitions/run.sh --smoke BUILD_DIR}" && pwd)"
  runs=1
  out=$(mktemp -d)
  trap 'rm -rf "$out"' EXIT
  app="$build/bench/lexivane_automation_definitions"
  words_out="$build/bench/definitions-web"
  sample_out="$build/web/out"
  asset_gen="$build/content/lexivane_asset_gen"
  floor="$build/bench/webkit_floor"
  xpixels="$build/bench/xpixels"
  for program in "$app" "$floor"; do
    [ -x "$program" ] || { echo "$program is missing: build the target bench_smoke first" >&2; exit 1; }
  done
  export LEXIVANE_BENCH_SMOKE=1
else
  runs="${1:-5}"
  out="$repo/build/bench-definitions"
  mkdir -p "$out"
  data="$out/data"
  (cd "$repo/web" && node --import tsx ../bench/definitions/data.mts "$data.new") >&2
  mkdir -p "$data/dict"
  # Rewritten only when it changes, so that the program is not repacked at every run.
  for f in "$data.new/dict"/*.json; do
    cmp -s "$f" "$data/dict/$(basename "$f")" || cp "$f" "$data/dict/"
  done
  rm -rf "$data.new"
  cmake -S "$repo" -B "$out/app" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DLEXIVANE_DATA_DIR="$data/dict" -DLEXIVANE_BUILD_TESTS=ON -DLEXIVANE_BUILD_BENCHMARKS=ON >/dev/null
  cmake --build "$out/app" --target lexivane_automation lexivane lexivane_asset_gen webkit_floor -j2 >&2
  cmake --build "$out/app" --target xpixels -j2 >&2 || true
  app="$out/app/shell/lexivane_automation"
  words_out="$out/app/web/out"
  sample_out="$out/sample-web"
  (cd "$repo/web" && npm run --silent build -- --out "$sample_out") >&2
  asset_gen="$out/app/content/lexivane_asset_gen"
  floor="$out/app/bench/webkit_floor"
  xpixels="$out/app/bench/xpixels"
fi

source "$repo/bench/table_bytes.sh"

echo "Definitions in the executable (goal: at most 1.5 MB, 1,500,000 bytes, for 15,000 words)"
printf '  %-62s %9s bytes\n' \
  "the shipped sample (3 keys):" "$(added_bytes "$sample_out" definitions.json)" \
  "15,000 real English headwords ($(node -e "console.log(Object.keys(require('$words_out/definitions.json').keys).length)") in WordNet):" \
  "$(added_bytes "$words_out" definitions.json)"

source "$repo/scripts/xvfb.sh"
trap 'stop_xvfb; rm -rf "${out:?}/gen" "$out/without"; $smoke && rm -rf "$out"' EXIT
start_xvfb
node "$repo/bench/definitions/bench.mjs" "$app" "$runs" "$words_out"

# Enter to the settled screen, beside the floor's echo of a key.
if [ ! -x "$xpixels" ]; then
  echo "xpixels is missing (libxtst-dev, libxdamage-dev, libxfixes-dev): no figures at the screen" >&2
  $smoke && exit 1
  exit 0
fi
settings=$(mktemp -d)
mkdir -p "$settings/gtk-3.0"
printf '[Settings]\ngtk-cursor-blink=false\n' >"$settings/gtk-3.0/settings.ini"
cat >"$out/pixels-config.json" <<EOF
{
  "smoke": $smoke,
  "runs": $runs,
  "xpixels": "$xpixels",
  "floor": "$floor",
  "app": "$app",
  "results": "$out/pixels.json"
}
EOF
XDG_CONFIG_HOME="$settings" PIXELS_ONLY="floor echo;lexivane cards" \
  dbus-run-session -- node "$repo/bench/pixels/pixels.mjs" "$out/pixels-config.json"
rm -rf "$settings"
node - "$out/pixels.json" <<'EOF'
const { samples } = JSON.parse(require('node:fs').readFileSync(process.argv[2], 'utf8'));
const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
const last = (key) => {
  const xs = (samples[key] ?? []).map((s) => s.last).filter((x) => x >= 0);
  return xs.length ? median(xs) : NaN;
};
const echo = last('floor echo | key "a"');
console.log(`At the screen (xpixels: the key to the last change of the pixels; medians, ms)`);
console.log(`  floor echo, "a":                         ${echo.toFixed(1)}`);
// Typing is judged by the keystroke goal of bench/pixels (the median step
// within 1.5× the echo), and beside the same keys over the same word with no card.
for (const [name, goal] of [
  ['Enter → the first card', null],
  ['Enter → a later card', 2],
  ['key "a" with no card', null],
  ['key "a" with a card shown', 1.5],
  ['key "" (Backspace) with no card', null],
  ['key "" (Backspace) with a card shown', 1.5],
]) {
  const ms = last(`lexivane cards | ${name}`);
  const ratio = ms / echo;
  const judged = goal === null ? '' : ` (goal ≤ ${goal}× : ${ratio <= goal ? 'met' : 'NOT met'})`;
  const bare = name.endsWith('a card shown')
    ? `, ${(ms / last(`lexivane cards | ${name.replace(/a card shown$/, 'no card')}`)).toFixed(2)}× with no card`
    : '';
  console.log(`  ${(name + ':').padEnd(40)} ${ms.toFixed(1)}  = ${ratio.toFixed(2)}× the echo${bare}${judged}`);
}
EOF
