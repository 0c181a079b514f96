#!/usr/bin/env bash
# Runs the program under a private Xvfb: waits until the start page is drawn
# (the heading band's navy shows at the top of the window), saves a screenshot
# of the window, closes it with Ctrl+W and checks that the program exits 0.
# Usage: headless_run.sh APP SCREENSHOT [SETTLE_SECONDS]
# SETTLE_SECONDS (default 0) waits that long after the page shows before the
# screenshot, so that the page's data have loaded too.
set -euo pipefail
app=$1
shot=$2
settle=${3:-0}
source "$(dirname "$0")/xvfb.sh"
trap stop_xvfb EXIT
start_xvfb

"$app" &
app_pid=$!

window=$(timeout 30 xdotool search --sync --onlyvisible --name '^Lexivane$' | head -n 1)
[ -n "$window" ] || { echo "run: no window titled Lexivane appeared" >&2; exit 1; }

# The page is in when the heading band (#172554) shows at the top of the page,
# which starts below the window's menu bar: look down a column of the top rows.
loaded=no
for _ in $(seq 150); do
  column=$(import -window "$window" -crop 1x120+500+0 -depth 8 txt:- 2>/dev/null || true)
  if [[ "$column" == *"#172554"* ]]; then loaded=yes; break; fi
  sleep 0.2
done
[ "$loaded" = yes ] || echo "run: the start page did not show its heading band in 30 s" >&2

[ "$loaded" = yes ] && sleep "$settle"
mkdir -p "$(dirname "$shot")"
import -window "$window" "$shot"
echo "screenshot: $shot"

xdotool windowfocus --sync "$window" key --clearmodifiers ctrl+w
status=0
wait "$app_pid" || status=$?
echo "lexivane exited with status $status"
[ "$loaded" = yes ] && [ "$status" -eq 0 ]
