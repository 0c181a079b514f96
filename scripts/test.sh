#!/usr/bin/env bash
# Builds Lexivane and runs every test: the unit tests and the windowed tests
# again against a build with AddressSanitizer and UndefinedBehaviorSanitizer,
# the request fuzzer for a bounded time, then the whole suite (unit, page,
# windowed and end-to-end tests) under a private Xvfb, and last a smoke run of
# every benchmark (bench/CMakeLists.txt), which fails only when a benchmark
# cannot run.
#
# --quick, for the edit loop: skips the sanitizer build, the windowed tests
# against it and the fuzzer; still checks the formatting, runs the whole
# suite against the ordinary build and the benchmarks' smoke run. CI runs the
# full one.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
jobs=$(nproc)

quick=false
for arg in "$@"; do
  case $arg in
    --quick) quick=true ;;
    *)
      echo "test.sh: unknown option '$arg' (the only option is --quick)" >&2
      exit 2
      ;;
  esac
done

bash scripts/setup.sh

echo "== formatting"
bash scripts/format.sh --check

if ! $quick; then
  echo "== sanitizer build of the unit tests and the windowed tests' programs"
  cmake -S . -B build/asan -G Ninja -DCMAKE_BUILD_TYPE=Debug \
    -DCMAKE_CXX_FLAGS="-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=all" \
    -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" \
    -DLEXIVANE_BUILD_BENCHMARKS=OFF >/dev/null
  cmake --build build/asan --target unit_tests windowed_tests -j "$jobs"
  (cd build/asan && ctest -L unit -j "$jobs" --output-on-failure --no-tests=error)

  if [ -f scripts/fuzz.sh ]; then
    echo "== fuzzing"
    bash scripts/fuzz.sh
  fi
fi

echo "== main build"
cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build/test -j "$jobs"

# The windowed and end-to-end tests start an X display and an accessibility
# bus of their own for each test (scripts/xvfb.sh); the run's display is for
# what the session bus starts on the programs' behalf (the desktop portals).
source scripts/xvfb.sh
trap stop_xvfb EXIT
start_xvfb

# A private session bus for each run: without one, each GTK and WebKit program
# would start a bus of its own (with its portals) that outlives the test.
if ! $quick; then
  echo "== windowed tests against the sanitizer build"
  # A use after free, an overflow, undefined behaviour or a leak stops the
  # program with a report, and the test fails. The leaks the system's libraries
  # leave at exit are suppressed by library (scripts/lsan_suppressions.txt).
  (cd build/asan &&
    LSAN_OPTIONS=suppressions=$root/scripts/lsan_suppressions.txt:print_suppressions=0 \
    UBSAN_OPTIONS=print_stacktrace=1 \
    dbus-run-session -- ctest -L windowed --output-on-failure --no-tests=error)
fi

echo "== the whole suite"
(cd build/test && dbus-run-session -- ctest -j "$jobs" --output-on-failure --no-tests=error)

# Their own configuration keeps them out of the suite above; each windowed
# benchmark starts an X server of its own. Their figures are printed as they
# come (each line after its test's number) and judged by nobody.
echo "== the benchmarks, one smoke run of each"
cmake --build build/test --target bench_smoke -j "$jobs"
(cd build/test && dbus-run-session -- ctest -C bench_smoke -L bench_smoke -j "$jobs" --verbose --no-tests=error)
