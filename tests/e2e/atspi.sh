#!/usr/bin/env bash
# The lookup view as an accessibility client sees it: runs the fixture program
# on an X display, a session bus and an accessibility bus of its own and reads
# its tree with pyatspi, through atspi_tree.py or another reader.
#   bash atspi.sh <lexivane_automation_fixture> <items in the fixture's English list> [reader.py]
set -euo pipefail
app=$1
items=$2
reader=${3:-atspi_tree.py}
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/../../scripts/xvfb.sh"
trap 'stop_a11y_bus; stop_xvfb' EXIT
start_xvfb
start_a11y_bus
status=0
dbus-run-session -- bash -c '
  set -u
  "$0" >/dev/null 2>&1 &
  app=$!
  status=0
  /usr/bin/python3 "$1/$3" "$2" || status=$?
  kill "$app" 2>/dev/null
  wait "$app" 2>/dev/null
  exit $status' "$app" "$here" "$items" "$reader" || status=$?
exit "$status"
