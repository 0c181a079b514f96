#!/usr/bin/env bash
# Input to pixels on its own (bench/run.sh runs it too): builds xpixels, the
# floor window and lexivane_automation over full-scale synthetic data (and ten
# times that), starts a private Xvfb large enough for GDK_SCALE=2, and runs
# pixels.mjs against Lexivane, the floor and Chromium; then prints the table,
# rewrites the input-to-pixels block of docs/performance.md and draws
# docs/performance-pixels.png.
#   bash bench/pixels/run.sh [runs]      (default 3; about 10 minutes)
# PIXELS_ONLY="name;name" picks targets (see the end of pixels.mjs), and with
# PIXELS_MERGE=1 replaces only their figures in the last run's;
# PIXELS_SCALE10=0 leaves out the program at ten times the size; PIXELS_PARTS
# ("english,scroll,karen") picks the parts of the Lexivane targets.
# Figures: build/bench-pixels/pixels.json.
#   bash bench/pixels/run.sh --smoke BUILD_DIR
# The test command's smoke run: one run of Lexivane over full-scale data and
# of the floor window (Chromium where it is installed) with the programs
# BUILD_DIR holds; prints the table, installs and rewrites nothing.
set -euo pipefail
repo="$(cd "$(dirname "$0")/../.." && pwd)"
xvfb="" settings="" scratch=""
cleanup() {
  [ -z "$xvfb" ] || kill "$xvfb" 2>/dev/null || true
  rm -rf "$settings" "$scratch"
}
trap cleanup EXIT

if [ "${1:-}" = --smoke ]; then
  build="$(cd "${2:?usage: bench/pixels/run.sh --smoke BUILD_DIR}" && pwd)"
  scratch=$(mktemp -d)
  out=$scratch
  [ -x "$build/bench/xpixels" ] || {
    echo "$build/bench/xpixels is missing: it needs libxtst-dev, libxdamage-dev and libxfixes-dev" \
      "(bash scripts/setup.sh installs them) when the build is configured" >&2
    exit 1
  }
  for program in bench/webkit_floor tests/e2e/lexivane_automation_long; do
    [ -x "$build/$program" ] ||
      { echo "$build/$program is missing: build the target bench_smoke first" >&2; exit 1; }
  done
  only="floor echo;floor list;floor filter;lexivane"
  if command -v chromium >/dev/null; then only="$only;chromium"; fi
  export PIXELS_ONLY="${PIXELS_ONLY:-$only}" PIXELS_ROUNDS=1
  # The full-scale program and page are the end-to-end tests' (tests/e2e/CMakeLists.txt).
  cat >"$out/config.json" <<EOF
{
  "smoke": true,
  "runs": 1,
  "xpixels": "$build/bench/xpixels",
  "floor": "$build/bench/webkit_floor",
  "app": "$build/tests/e2e/lexivane_automation_long",
  "app10": "",
  "page": "$build/tests/e2e/long-web",
  "results": "$out/pixels.json"
}
EOF
  table_args=()
else
  out="$repo/build/bench-pixels"
  runs="${1:-3}"
  mkdir -p "$out"
  bash "$repo/scripts/setup.sh" >&2
  # What only this benchmark needs: XTest and DAMAGE for xpixels, the browser it
  # compares with, and the chart.
  missing=()
  for p in libxtst-dev libxdamage-dev libxfixes-dev chromium python3-matplotlib; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  if [ ${#missing[@]} -gt 0 ]; then
    sudo_cmd=()
    [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
    "${sudo_cmd[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq "${missing[@]}" >&2
  fi

  # The tools: xpixels and the floor window, built with the benchmarks.
  cmake -S "$repo" -B "$out/tools" -G Ninja -DCMAKE_BUILD_TYPE=Release -DLEXIVANE_BUILD_TESTS=OFF \
    -DLEXIVANE_BUILD_BENCHMARKS=ON >/dev/null
  cmake --build "$out/tools" --target xpixels webkit_floor -j2 >&2

  # The program over full-scale data, shared with bench/views (same directories).
  app_dir() { # scale -> the build directory of the program at that scale
    if [ "$1" = 1 ]; then echo "$repo/build/bench-views"; else echo "$repo/build/bench-views-x$1"; fi
  }
  build_app() { # scale
    local data
    data="$(app_dir "$1")/data"
    mkdir -p "$data"
    (cd "$repo/web" && npm run --silent synth -- --out "$data.new" --scale "$1") >&2
    for f in "$data.new"/*.json; do
      cmp -s "$f" "$data/$(basename "$f")" || cp "$f" "$data/"
    done
    rm -rf "$data.new"
    cmake -S "$repo" -B "$(app_dir "$1")/app" -G Ninja -DCMAKE_BUILD_TYPE=Release \
      -DLEXIVANE_DATA_DIR="$data" -DLEXIVANE_BUILD_TESTS=ON -DLEXIVANE_BUILD_BENCHMARKS=OFF >/dev/null
    cmake --build "$(app_dir "$1")/app" --target lexivane_automation -j2 >&2
  }
  build_app 1
  app="$(app_dir 1)/app"
  app10=""
  if [ "${PIXELS_SCALE10:-1}" != 0 ]; then
    build_app 10
    app10="$(app_dir 10)/app"
  fi

  cat >"$out/config.json" <<EOF
{
  "runs": $runs,
  "xpixels": "$out/tools/bench/xpixels",
  "floor": "$out/tools/bench/webkit_floor",
  "app": "$app/shell/lexivane_automation",
  "app10": "${app10:+$app10/shell/lexivane_automation}",
  "page": "$app/web/out",
  "results": "$out/pixels.json"
}
EOF
  table_args=(--doc "$repo/docs/performance.md" --chart "$repo/docs/performance-pixels.png")
fi

# A private X server as large as a 1000 x 900 window at GDK_SCALE=2.
fifo=$(mktemp -u /tmp/lexivane-pixels-xvfb.XXXXXX)
mkfifo "$fifo"
Xvfb -displayfd 3 -screen 0 2400x2200x24 -nolisten tcp 3>"$fifo" >/dev/null 2>&1 &
xvfb=$!
settings=$(mktemp -d)
read -r -t 10 n <"$fifo" || true
rm -f "$fifo"
[ -n "${n:-}" ] || { echo "Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$n"
export PIXELS_XVFB_PID=$xvfb
unset WAYLAND_DISPLAY

# No caret blink: GTK and WebKitGTK read it from GTK's settings, and so does
# Chromium (its GTK integration turns the blink interval to 0).
mkdir -p "$settings/gtk-3.0"
printf '[Settings]\ngtk-cursor-blink=false\n' >"$settings/gtk-3.0/settings.ini"
export XDG_CONFIG_HOME="$settings"
if locale -a 2>/dev/null | grep -qix 'en_US.utf8'; then export LANG=en_US.UTF-8; else export LANG=C.UTF-8; fi
unset LC_ALL

dbus-run-session -- node "$repo/bench/pixels/pixels.mjs" "$out/config.json"
# Debian's Python, whose matplotlib (python3-matplotlib) draws the chart.
/usr/bin/python3 "$repo/bench/pixels/table.py" "$out/pixels.json" "${table_args[@]}" | tee "$out/pixels.txt"
