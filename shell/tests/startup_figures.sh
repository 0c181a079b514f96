#!/usr/bin/env bash
# Prints start-up figures of the shipped start-up path (not a test): the time
# from exec to the web view's first load-finished (median of 5 runs) and the
# memory of the process with all its WebKit helper processes once the start
# page has loaded. Uses the fault runner's "probe" mode, which runs the real
# steps and prints the wall-clock time of load-finished.
#   startup_figures.sh FAULT_RUNNER     (needs DISPLAY)
set -euo pipefail
runner=$1
runs=5
times=()

# Sum of a /proc field (kB) over a process and all its descendants.
tree_sum() {
  local root=$1 field=$2 total=0 pids=("$1") i=0
  while [ $i -lt ${#pids[@]} ]; do
    for c in $(cat /proc/"${pids[$i]}"/task/*/children 2>/dev/null); do pids+=("$c"); done
    i=$((i + 1))
  done
  for p in "${pids[@]}"; do
    v=$(awk -v f="$field:" '$1 == f { print $2 }' /proc/"$p"/smaps_rollup 2>/dev/null || true)
    total=$((total + ${v:-0}))
  done
  echo "$total ${#pids[@]}"
}

for n in $(seq $runs); do
  out=$(mktemp)
  start=$(date +%s%3N)
  "$runner" probe >"$out" 2>/dev/null &
  pid=$!
  for _ in $(seq 300); do grep -q '^loaded: ' "$out" && break; sleep 0.05; done
  loaded=$(sed -n 's/^loaded: .* at //p' "$out")
  times+=($((loaded - start)))
  if [ "$n" -eq "$runs" ]; then
    sleep 1  # let the helper processes settle
    read -r rss procs < <(tree_sum "$pid" Rss)
    read -r pss _ < <(tree_sum "$pid" Pss)
    echo "memory after the start page loaded: RSS $((rss / 1024)) MiB, PSS $((pss / 1024)) MiB over $procs processes"
    ps --ppid "$pid" -o pid=,rss=,comm= ; ps -o pid=,rss=,comm= -p "$pid"
  fi
  w=$(xdotool search --onlyvisible --name '^Lexivane$' | head -n 1)
  xdotool windowfocus --sync "$w" key ctrl+q
  wait "$pid"
  rm -f "$out"
done
sorted=$(printf '%s\n' "${times[@]}" | sort -n | tr '\n' ' ')
echo "exec to first load-finished (ms), sorted: $sorted"
echo "median: $(printf '%s\n' "${times[@]}" | sort -n | sed -n "$(((runs + 1) / 2))p") ms"
