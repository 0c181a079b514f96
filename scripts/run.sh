#!/usr/bin/env bash
# Builds Lexivane and runs it. With a display it simply runs the program.
# Without one it starts the program under Xvfb, waits for the start page,
# saves a screenshot of the window, closes the window and checks the exit status.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

bash scripts/setup.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DLEXIVANE_BUILD_TESTS=OFF -DLEXIVANE_BUILD_BENCHMARKS=OFF >/dev/null
cmake --build build/release --target lexivane
app=$root/build/release/shell/lexivane

if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  exec "$app"
fi

exec bash scripts/headless_run.sh "$app" "$root/build/lexivane-start.png"
