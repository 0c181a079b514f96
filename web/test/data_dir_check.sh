#!/usr/bin/env bash
# Configures the project with LEXIVANE_DATA_DIR pointing at a directory that
# does not exist and at one that lacks two of the three data files: each
# configure must fail with a message that names what is missing.
# Usage: data_dir_check.sh CMAKE SOURCE_DIR WORK_DIR
set -u
cmake=$1 source=$2 work=$3
rm -rf "$work" && mkdir -p "$work/partial" || exit 1
echo '{}' >"$work/partial/dictionary.json"
failures=0
check() {
  local dir=$1 expected=$2
  if "$cmake" -S "$source" -B "$work/build" -DLEXIVANE_DATA_DIR="$dir" -DLEXIVANE_BUILD_TESTS=OFF \
    -DLEXIVANE_BUILD_BENCHMARKS=OFF >"$work/out" 2>&1; then
    echo "FAIL: configure with $dir succeeded"; failures=$((failures + 1))
  elif ! tr -s ' \n' ' ' <"$work/out" | grep -qF -- "$expected"; then
    echo "FAIL: no '$expected' in:"; cat "$work/out"; failures=$((failures + 1))
  fi
  rm -rf "$work/build"
}
check "$work/nowhere" "LEXIVANE_DATA_DIR: $work/nowhere is not a directory"
check "$work/partial" "LEXIVANE_DATA_DIR: $work/partial lacks cenglishtokaren.json, karentoenglish.json"
[ "$failures" -eq 0 ] && echo "both bad data directories fail the configure"
exit $((failures > 0))
