#!/usr/bin/env bash
# Runs search_provider_bench on a private session bus whose only service is
# the provider under test, built over full-scale synthetic data and over ten
# times it (each table a whole page build over that data, as the shipped one
# is). Prints the tables; changes nothing in the tree.
#
# Usage: bench/search_provider/run.sh [--quick] [--compare COMMIT] [BUILD_DIR]
#   BUILD_DIR   where to build (default build/bench, configured Release if new)
#   --quick     full scale only, a few calls: that it runs and what it prints,
#               not figures to read (the benchmark smoke run uses this)
#   --compare COMMIT
#               also builds COMMIT's lexivane-search-provider over the same
#               synthetic data, in a temporary worktree, and measures it
#               after this tree's at each scale, in the same run
# JOBS (default 4) is the build's parallelism.
set -euo pipefail
cd "$(dirname "$0")/../.."
quick=false
compare=
build=build/bench
while [ $# -gt 0 ]; do
  case $1 in
    --quick) quick=true ;;
    --compare)
      compare=${2:?--compare needs a commit}
      shift
      ;;
    -*)
      echo "run.sh: unknown option $1" >&2
      exit 2
      ;;
    *) build=$1 ;;
  esac
  shift
done
jobs=${JOBS:-4}
scales=(1 10)
bench_args=()
if $quick; then
  scales=(1)
  bench_args=(--quick)
fi

[ -f "$build/CMakeCache.txt" ] ||
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
targets=(search_provider_bench)
for scale in "${scales[@]}"; do targets+=("lexivane_search_provider_bench_$scale"); done
cmake --build "$build" --target "${targets[@]}" -j "$jobs" >/dev/null

tmp=$(mktemp -d)
old_tree=$tmp/compared
cleanup() {
  [ -d "$old_tree" ] && git worktree remove --force "$old_tree" >/dev/null 2>&1
  rm -rf "$tmp"
}
trap cleanup EXIT

# The compared commit's own provider, its table a page build over the same
# synthetic data (LEXIVANE_DATA_DIR), so that it carries all that commit reads.
declare -A old_provider
if [ -n "$compare" ]; then
  git worktree add --detach "$old_tree" "$compare" >/dev/null 2>&1
  (cd "$old_tree/web" && npm ci --no-audit --no-fund --prefer-offline >/dev/null)
  for scale in "${scales[@]}"; do
    old_build=$tmp/compared-build-$scale
    cmake -S "$old_tree" -B "$old_build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
      -DLEXIVANE_BUILD_TESTS=OFF -DLEXIVANE_BUILD_BENCHMARKS=OFF \
      "-DLEXIVANE_DATA_DIR=$(realpath "$build/search/bench-data-$scale")" >/dev/null
    cmake --build "$old_build" --target lexivane-search-provider -j "$jobs" >/dev/null
    old_provider[$scale]=$old_build/search/lexivane-search-provider
  done
fi

run_bench() { # SCALE LABEL PROGRAM
  local share=$tmp/share-$1-$RANDOM
  mkdir -p "$share/dbus-1/services"
  printf '[D-BUS Service]\nName=%s\nExec=%s\n' "$(bus_name)" "$3" \
    >"$share/dbus-1/services/lexivane-search-provider.service"
  echo "## Scale $1 ($([ "$1" = 1 ] && echo full size || echo "$1 times the full size")): $2"
  echo
  XDG_DATA_DIRS=$share XDG_DATA_HOME=$tmp/home LANG=C.UTF-8 \
    dbus-run-session -- "$build/search/search_provider_bench" "${bench_args[@]}" \
    2> >(grep -v -e 'Failed to set fd limit' -e 'Activating service' -e 'Successfully activated' -e 'Reloaded configuration' >&2)
  echo
}
# The bus name the build gave the benchmark providers' service files.
bus_name() { sed -n 's/^Name=//p' "$build/search/lexivane_search_provider_bench_1.service"; }

for scale in "${scales[@]}"; do
  run_bench "$scale" "this tree" "$(realpath "$build/search/lexivane_search_provider_bench_$scale")"
  if [ -n "$compare" ]; then
    run_bench "$scale" "$(git rev-parse --short "$compare")" "${old_provider[$scale]}"
  fi
done
