#!/usr/bin/env bash
# Takes the screenshot that the AppStream metainfo shows: scripts/headless_run.sh
# runs the program under a private Xvfb, saves its window once the start page
# is drawn and closes it; the picture is stored without metadata (time stamps)
# as screenshots/start-page.png beside this script.
# Usage: take_screenshot.sh [PROGRAM]   (default: the release build of scripts/run.sh)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
app=${1:-}
if [ -z "$app" ]; then
  cmake -S "$root" -B "$root/build/release" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DLEXIVANE_BUILD_TESTS=OFF -DLEXIVANE_BUILD_BENCHMARKS=OFF >/dev/null
  cmake --build "$root/build/release" --target lexivane
  app=$root/build/release/shell/lexivane
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
bash "$root/scripts/headless_run.sh" "$app" "$work/shot.png" 3
convert "$work/shot.png" -strip -define png:exclude-chunks=date,time "$work/start-page.png"
mkdir -p "$here/screenshots"
mv "$work/start-page.png" "$here/screenshots/start-page.png"
echo "screenshot: $here/screenshots/start-page.png ($(identify -format '%wx%h' "$here/screenshots/start-page.png"))"
