#!/usr/bin/env bash
# The window's memory with the full English list and with a query that matches
# nothing, this tree's lexivane_automation against each COMMIT's, all over the
# same full-scale synthetic data, beside the bare engine's window
# (window_pss.mjs takes them in turn, round by round).
#   bash bench/memory/run.sh [rounds] [COMMIT...]     (default 3 rounds)
# COMMIT is built in a temporary worktree (removed afterwards). Builds and
# samples: build/bench-memory/.
#   bash bench/memory/run.sh --smoke BUILD_DIR
# the test command's smoke run: one round, short pauses, BUILD_DIR's floor
# window and the end-to-end tests' full-scale program and page
# (tests/e2e/CMakeLists.txt); figures printed, not judged.
set -euo pipefail
repo="$(cd "$(dirname "$0")/../.." && pwd)"

if [ "${1:-}" = --smoke ]; then
  build="$(cd "${2:?usage: bench/memory/run.sh --smoke BUILD_DIR}" && pwd)"
  for program in bench/webkit_floor tests/e2e/lexivane_automation_long; do
    [ -x "$build/$program" ] ||
      { echo "$build/$program is missing: build the target bench_smoke first" >&2; exit 1; }
  done
  scratch=$(mktemp -d)
  trap 'rm -rf "$scratch"' EXIT
  cat >"$scratch/config.json" <<EOF
{
  "rounds": 1,
  "settle_ms": 1000,
  "floor": "$build/bench/webkit_floor",
  "page": "$build/tests/e2e/long-web",
  "programs": { "this build": "$build/tests/e2e/lexivane_automation_long" },
  "results": "$scratch/samples.json"
}
EOF
  dbus-run-session -- node "$repo/bench/memory/window_pss.mjs" "$scratch/config.json"
  exit 0
fi
rounds=${1:-3}
shift || true
jobs=${JOBS:-4}
out="$repo/build/bench-memory"
mkdir -p "$out"

bash "$repo/scripts/setup.sh" >&2
cmake -S "$repo" -B "$out/tools" -G Ninja -DCMAKE_BUILD_TYPE=Release -DLEXIVANE_BUILD_TESTS=OFF \
  -DLEXIVANE_BUILD_BENCHMARKS=ON >/dev/null
cmake --build "$out/tools" --target webkit_floor -j "$jobs" >&2
data="$out/data"
[ -f "$data/cenglishtokaren.json" ] ||
  (cd "$repo/web" && npm run --silent synth -- --out "$data") >&2

tmp=$(mktemp -d)
trees=()
cleanup() {
  for tree in "${trees[@]}"; do git -C "$repo" worktree remove --force "$tree" >/dev/null 2>&1; done
  rm -rf "$tmp"
}
trap cleanup EXIT

build_app() { # SOURCE BUILD_DIR
  cmake -S "$1" -B "$2" -G Ninja -DCMAKE_BUILD_TYPE=Release -DLEXIVANE_DATA_DIR="$data" \
    -DLEXIVANE_BUILD_TESTS=ON -DLEXIVANE_BUILD_BENCHMARKS=OFF >/dev/null
  cmake --build "$2" --target lexivane_automation -j "$jobs" >&2
}
build_app "$repo" "$out/this-tree"
programs="\"this tree\": \"$out/this-tree/shell/lexivane_automation\""
for commit in "$@"; do
  name=$(git -C "$repo" rev-parse --short "$commit")
  tree="$tmp/$name"
  git -C "$repo" worktree add --detach "$tree" "$commit" >/dev/null 2>&1
  trees+=("$tree")
  # An older tree may build on packages this one no longer needs.
  bash "$tree/scripts/setup.sh" >&2
  build_app "$tree" "$tmp/build-$name"
  programs="$programs, \"$name\": \"$tmp/build-$name/shell/lexivane_automation\""
done

cat >"$tmp/config.json" <<EOF
{
  "rounds": $rounds,
  "floor": "$out/tools/bench/webkit_floor",
  "page": "$out/this-tree/web/out",
  "programs": { $programs },
  "results": "$out/samples.json"
}
EOF
dbus-run-session -- node "$repo/bench/memory/window_pss.mjs" "$tmp/config.json"
