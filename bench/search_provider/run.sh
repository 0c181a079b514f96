#!/usr/bin/env bash
# Runs search_provider_bench on a private session bus whose only service is
# the given provider build (the benchmark builds pack full-scale synthetic data,
# and ten times it). Prints the tables; changes nothing.
# Usage: bench/search_provider/run.sh [BUILD_DIR]   (default build/bench)
#   builds search_provider_bench and the two benchmark providers there first.
#        bench/search_provider/run.sh --smoke BUILD_DIR
#   the smoke run of the test command: the full-size provider only, 5 calls
#   per step, in a tree where they are built already (target bench_smoke).
set -euo pipefail
cd "$(dirname "$0")/../.."
scales=(1 10)
rounds=200
if [ "${1:-}" = --smoke ]; then
  build=${2:?usage: bench/search_provider/run.sh --smoke BUILD_DIR}
  scales=(1)
  rounds=5
  for program in search/search_provider_bench search/lexivane_search_provider_bench_1; do
    [ -x "$build/$program" ] ||
      { echo "$build/$program is missing: build the target bench_smoke first" >&2; exit 1; }
  done
else
  build=${1:-build/bench}
  [ -f "$build/CMakeCache.txt" ] ||
    cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build "$build" --target search_provider_bench \
    lexivane_search_provider_bench_1 lexivane_search_provider_bench_10 -j2 >/dev/null
fi

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
for scale in "${scales[@]}"; do
  share=$tmp/share-$scale
  mkdir -p "$share/dbus-1/services"
  # The build writes each benchmark provider's service file (search/CMakeLists.txt).
  cp "$build/search/lexivane_search_provider_bench_$scale.service" "$share/dbus-1/services/"
  echo "## Scale $scale ($([ "$scale" = 1 ] && echo full size || echo "$scale times the full size"))"
  echo
  XDG_DATA_DIRS=$share XDG_DATA_HOME=$tmp/home LANG=C.UTF-8 \
    dbus-run-session -- "$build/search/search_provider_bench" "$rounds" \
    2> >(grep -v -e 'Failed to set fd limit' -e 'Activating service name=' \
      -e 'Successfully activated service' >&2)
  echo
done
