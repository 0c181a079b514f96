#!/usr/bin/env bash
# The performance report in one command: builds what it needs, measures
# start-up, memory, engine levers, serving, the lookup views, input to pixels,
# size and build time of Lexivane beside the bare WebKitGTK window (the floor) and Chromium,
# prints a table, draws docs/performance.png from its own figures and rewrites
# the generated part of docs/performance.md. Not part of the tests, but for
# the smoke run below.
#   bash bench/run.sh [runs]        (default 5 runs of each start-up kind)
# Everything goes under build/bench/; the figures are in build/bench/results.json.
#   bash bench/run.sh --smoke BUILD_DIR
# The test command's smoke run of bench/perf.py and the report's tables: one
# run of each part with the programs BUILD_DIR holds (target bench_smoke),
# Chromium only where it is installed; nothing is installed or rewritten.
set -euo pipefail
repo="$(cd "$(dirname "$0")/.." && pwd)"
cd "$repo"
began=$(date +%s)
source scripts/xvfb.sh

# As a desktop session runs it (the list order follows the locale), where the
# machine has that locale.
use_desktop_locale() {
  if locale -a 2>/dev/null | grep -qix 'en_US.utf8'; then export LANG=en_US.UTF-8; else export LANG=C.UTF-8; fi
  unset LC_ALL
}

if [ "${1:-}" = --smoke ]; then
  build="$(cd "${2:?usage: bench/run.sh --smoke BUILD_DIR}" && pwd)"
  out=$(mktemp -d)
  trap 'stop_xvfb; rm -rf "$out"' EXIT
  for program in bench/webkit_floor bench/lexivane_probe bench/lexivane_probe_long \
    content/content_bench content/origin_handler_bench; do
    [ -x "$build/$program" ] ||
      { echo "$build/$program is missing: build the target bench_smoke first" >&2; exit 1; }
  done
  chromium=false
  if command -v chromium >/dev/null; then chromium=true; fi
  # The full-scale page is the one the end-to-end tests pack into
  # lexivane_automation_long and lexivane_probe_long links (tests/e2e/CMakeLists.txt).
  cat >"$out/config.json" <<EOF
{
  "smoke": true,
  "runs": 1,
  "lever_runs": 1,
  "endurance_runs": 1,
  "switches": 30,
  "settle_s": 0.3,
  "chromium": $chromium,
  "benchmark_args": ["--benchmark_min_time=0.01"],
  "floor": "$build/bench/webkit_floor",
  "probe_shipped": "$build/bench/lexivane_probe",
  "probe_full": "$build/bench/lexivane_probe_long",
  "page_shipped": "$build/web/out",
  "page_full": "$build/tests/e2e/long-web",
  "content_bench": "$build/content/content_bench",
  "origin_handler_bench": "$build/content/origin_handler_bench",
  "results": "$out/results.json"
}
EOF
  start_xvfb
  use_desktop_locale
  /usr/bin/python3 bench/perf.py --config "$out/config.json"
  /usr/bin/python3 bench/report.py --results "$out/results.json"
  exit
fi

out="$repo/build/bench"
runs="${1:-5}"
mkdir -p "$out"

bash scripts/setup.sh
# What only the report needs: the browser it compares with, and its chart.
bench_packages=(chromium python3-matplotlib libxdamage-dev libxtst-dev libxfixes-dev)
missing=()
for p in "${bench_packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq "${missing[@]}"
fi

step() { echo "== $* ($(($(date +%s) - began)) s)" >&2; }

step "full-scale synthetic data"
(cd web && npm run --silent synth -- --out "$out/data.new")
mkdir -p "$out/data"
for f in "$out/data.new"/*.json; do  # rewritten only when changed, so nothing is repacked for nothing
  cmp -s "$f" "$out/data/$(basename "$f")" || cp "$f" "$out/data/"
done
rm -rf "$out/data.new"

step "clean build of the shipped program, timed"
rm -rf "$out/clean"
build_start=$(date +%s.%N)
cmake -S . -B "$out/clean" -G Ninja -DCMAKE_BUILD_TYPE=Release -DLEXIVANE_BUILD_TESTS=OFF >/dev/null
cmake --build "$out/clean" --target lexivane -j 2 >/dev/null
build_end=$(date +%s.%N)
cmake --build "$out/clean" --target lexivane_probe webkit_floor -j 2 >/dev/null

step "programs over the full-scale data"
cmake -S . -B "$out/full" -G Ninja -DCMAKE_BUILD_TYPE=Release -DLEXIVANE_BUILD_TESTS=OFF \
  -DLEXIVANE_DATA_DIR="$out/data" >/dev/null
cmake --build "$out/full" --target lexivane lexivane_probe content_bench origin_handler_bench -j 2 >/dev/null

# Sizes in bytes: the executable as built and stripped, and the page build it packs.
dir_bytes() { find "$1" -type f -printf '%s\n' | awk '{ s += $1 } END { print s + 0 }'; }
strip -o "$out/lexivane.stripped" "$out/clean/shell/lexivane"
strip -o "$out/lexivane-full.stripped" "$out/full/shell/lexivane"
cat >"$out/config.json" <<EOF
{
  "runs": $runs,
  "lever_runs": 2,
  "switches": 200,
  "floor": "$out/clean/bench/webkit_floor",
  "probe_shipped": "$out/clean/bench/lexivane_probe",
  "probe_full": "$out/full/bench/lexivane_probe",
  "page_shipped": "$out/clean/web/out",
  "page_full": "$out/full/web/out",
  "content_bench": "$out/full/content/content_bench",
  "origin_handler_bench": "$out/full/content/origin_handler_bench",
  "results": "$out/results.json",
  "size_build": {
    "clean_build_s": $(awk -v a="$build_start" -v b="$build_end" 'BEGIN { printf "%.1f", b - a }'),
    "executable_bytes": $(stat -c %s "$out/clean/shell/lexivane"),
    "executable_stripped_bytes": $(stat -c %s "$out/lexivane.stripped"),
    "page_build_bytes": $(dir_bytes "$out/clean/web/out"),
    "page_build_files": $(find "$out/clean/web/out" -type f | wc -l),
    "full_executable_stripped_bytes": $(stat -c %s "$out/lexivane-full.stripped"),
    "full_page_build_bytes": $(dir_bytes "$out/full/web/out")
  }
}
EOF

trap stop_xvfb EXIT
start_xvfb
use_desktop_locale

step "start-up, memory, levers, endurance and serving"
timeout 1500 /usr/bin/python3 bench/perf.py --config "$out/config.json" ||
  echo "the measurements were cut short; the report shows what was measured" >&2
stop_xvfb

step "lookup views (bench/views)"
if timeout 600 bash bench/views/run.sh 3 >"$out/views.txt" 2>"$out/views.log"; then
  :
else
  echo "the lookup-view benchmark failed or ran out of time; see $out/views.log" | tee -a "$out/views.txt" >&2
fi

step "lookup views at ten times the dictionary's size"
if timeout 900 bash bench/views/run.sh 3 10 >"$out/views-x10.txt" 2>"$out/views-x10.log"; then
  :
else
  echo "the lookup-view benchmark at ten times the size failed or ran out of time; see $out/views-x10.log" |
    tee -a "$out/views-x10.txt" >&2
fi

step "input to pixels (bench/pixels)"
if timeout 1800 bash bench/pixels/run.sh 3 >"$out/pixels.txt" 2>"$out/pixels.log"; then
  :
else
  echo "the input-to-pixels benchmark failed or ran out of time; see $out/pixels.log" >&2
fi

step "report"
# Debian's Python, whose matplotlib (python3-matplotlib) draws the chart.
/usr/bin/python3 bench/report.py --results "$out/results.json" --views "$out/views.txt" --views-x10 "$out/views-x10.txt" \
  --pixels build/bench-pixels/pixels.json --chart docs/performance.png --doc docs/performance.md
step "done"
