#!/usr/bin/env bash
# The lookup view as an accessibility client sees it: runs the fixture program
# with its own session bus and accessibility bus (on the display of the run)
# and reads its tree with pyatspi, through atspi_tree.py or another reader.
#   bash atspi.sh <lexivane_automation_fixture> <items in the fixture's English list> [reader.py]
set -euo pipefail
app=$1
items=$2
reader=${3:-atspi_tree.py}
here="$(cd "$(dirname "$0")" && pwd)"
exec dbus-run-session -- bash -c '
  set -u
  /usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 &
  bus=$!
  "$0" >/dev/null 2>&1 &
  app=$!
  status=0
  /usr/bin/python3 "$1/$3" "$2" || status=$?
  kill "$app" "$bus" 2>/dev/null
  wait "$app" 2>/dev/null
  exit $status' "$app" "$here" "$items" "$reader"
