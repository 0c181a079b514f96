#!/usr/bin/env bash
# Input to pixels of two builds in one run: this tree's lexivane_automation
# and COMMIT's, each over the same full-scale synthetic data and ten times it,
# taken in alternate rounds on one private Xvfb beside the floor window's echo
# page and its filter page (pixels.mjs). Prints, per step, the median and the
# worst time to the first and to the last change of the pixels of each build
# over all rounds; changes nothing in the tree.
#   bash bench/pixels/before_after.sh COMMIT [rounds] [runs]
#     (default 2 rounds of 3 runs; about 10 minutes a round)
# PIXELS_ONLY and PIXELS_PARTS pick the targets and parts as for run.sh
# (default "floor echo;floor filter;lexivane;lexivane x10" and "english";
# PIXELS_PARTS=karen times the Karen view's steps instead).
# PIXELS_CPUS=0,1 runs the X server and the windows on those cores only (the
# builds use every core), as on a machine of that size.
# Samples: build/bench-pixels/before-after/.
set -euo pipefail
repo="$(cd "$(dirname "$0")/../.." && pwd)"
commit=${1:?usage: before_after.sh COMMIT [rounds] [runs]}
rounds=${2:-2}
runs=${3:-3}
jobs=${JOBS:-4}
out="$repo/build/bench-pixels/before-after"
mkdir -p "$out"
rm -f "$out"/*.json

bash "$repo/scripts/setup.sh" >&2
cmake -S "$repo" -B "$out/tools" -G Ninja -DCMAKE_BUILD_TYPE=Release -DLEXIVANE_BUILD_TESTS=OFF \
  -DLEXIVANE_BUILD_BENCHMARKS=ON >/dev/null
cmake --build "$out/tools" --target xpixels webkit_floor -j "$jobs" >&2

tmp=$(mktemp -d)
old_tree=$tmp/compared
cleanup() {
  [ -n "${xvfb:-}" ] && kill "$xvfb" 2>/dev/null
  [ -d "$old_tree" ] && git -C "$repo" worktree remove --force "$old_tree" >/dev/null 2>&1
  rm -rf "$tmp"
}
trap cleanup EXIT
git -C "$repo" worktree add --detach "$old_tree" "$commit" >/dev/null 2>&1
(cd "$old_tree/web" && npm ci --no-audit --no-fund --prefer-offline >/dev/null)

build_app() { # SOURCE BUILD_DIR DATA_DIR
  cmake -S "$1" -B "$2" -G Ninja -DCMAKE_BUILD_TYPE=Release -DLEXIVANE_DATA_DIR="$3" \
    -DLEXIVANE_BUILD_TESTS=ON -DLEXIVANE_BUILD_BENCHMARKS=OFF >/dev/null
  cmake --build "$2" --target lexivane_automation -j "$jobs" >&2
}
for scale in 1 10; do
  data=$out/data-$scale
  [ -f "$data/cenglishtokaren.json" ] ||
    (cd "$repo/web" && npm run --silent synth -- --out "$data" --scale "$scale") >&2
  build_app "$repo" "$out/new-$scale" "$data"
  build_app "$old_tree" "$tmp/old-$scale" "$data"
done
app() { # BUILD SCALE
  if [ "$1" = new ]; then echo "$out/new-$2/shell/lexivane_automation"; else echo "$tmp/old-$2/shell/lexivane_automation"; fi
}

# A private X server as run.sh starts it, and no caret blink.
fifo=$(mktemp -u /tmp/lexivane-pixels-xvfb.XXXXXX)
mkfifo "$fifo"
cpus=()
[ -n "${PIXELS_CPUS:-}" ] && cpus=(taskset -c "$PIXELS_CPUS")
"${cpus[@]}" Xvfb -displayfd 3 -screen 0 2400x2200x24 -nolisten tcp 3>"$fifo" >/dev/null 2>&1 &
xvfb=$!
read -r -t 10 n <"$fifo" || true
rm -f "$fifo"
[ -n "${n:-}" ] || { echo "Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$n" PIXELS_XVFB_PID=$xvfb
unset WAYLAND_DISPLAY
mkdir -p "$tmp/settings/gtk-3.0"
printf '[Settings]\ngtk-cursor-blink=false\n' >"$tmp/settings/gtk-3.0/settings.ini"
export XDG_CONFIG_HOME="$tmp/settings"
if locale -a 2>/dev/null | grep -qix 'en_US.utf8'; then export LANG=en_US.UTF-8; else export LANG=C.UTF-8; fi
unset LC_ALL

for round in $(seq "$rounds"); do
  # Which build goes first alternates, so that a slow spell falls on both alike.
  order=(old new)
  [ $((round % 2)) = 0 ] && order=(new old)
  for build in "${order[@]}"; do
    cat >"$out/config.json" <<EOF
{
  "runs": $runs,
  "xpixels": "$out/tools/bench/xpixels",
  "floor": "$out/tools/bench/webkit_floor",
  "app": "$(app "$build" 1)",
  "app10": "$(app "$build" 10)",
  "page": "$out/new-1/web/out",
  "results": "$out/$build-$round.json"
}
EOF
    echo "round $round: $build" >&2
    PIXELS_ONLY="${PIXELS_ONLY:-floor echo;floor filter;lexivane;lexivane x10}" \
      PIXELS_PARTS="${PIXELS_PARTS:-english}" \
      "${cpus[@]}" dbus-run-session -- node "$repo/bench/pixels/pixels.mjs" "$out/config.json"
  done
done

/usr/bin/python3 - "$out" "$(git -C "$repo" rev-parse --short "$commit")" <<'PY'
import glob, json, statistics, sys
out, commit = sys.argv[1], sys.argv[2]
samples = {"old": {}, "new": {}}
loads = []
for path in sorted(glob.glob(f"{out}/*-*.json")):
    build = path.rsplit("/", 1)[1].split("-")[0]
    data = json.load(open(path))
    loads.append(f"{path.rsplit('/', 1)[1][:-5]} {data['machine']['load'][0]}")
    for key, ss in data["samples"].items():
        samples[build].setdefault(key, []).extend(
            s for s in ss if isinstance(s, dict) and s.get("last", -1) >= 0)
keys = [k for k in samples["new"] if samples["new"][k] and " | " in k]
def cell(ss, field):
    xs = [s[field] for s in ss if s.get(field, -1) >= 0]
    return f"{statistics.median(xs):.1f} ({max(xs):.0f})" if xs else "–"
print(f"Input to pixels, ms: median (worst) over all rounds; {commit} = before; load at each round: {', '.join(loads)}")
print(f"| target: step | {commit} first | {commit} last | this tree first | this tree last |")
print("|---|---|---|---|---|")
for key in keys:
    old, new = samples["old"].get(key, []), samples["new"][key]
    # A wheel or thumb step's figure is the longest gap while the list moves.
    if "wheel" in key or "thumb" in key:
        print(f"| {key.replace(' | ', ': ')} (longest gap) | | {cell(old, 'move_gap')} | | {cell(new, 'move_gap')} |")
    else:
        print(f"| {key.replace(' | ', ': ')} | {cell(old, 'first')} | {cell(old, 'last')} | {cell(new, 'first')} | {cell(new, 'last')} |")
PY
