#!/bin/sh
# Stands in for the program as the WebDriver "binary", so that the harness
# knows the program's process id and exit status, which WebKitWebDriver does
# not report. Runs the program named in $LEXIVANE_E2E_STATE/binary with the
# driver's arguments, writes its process id to $LEXIVANE_E2E_STATE/pid and,
# when it ends, its exit status to $LEXIVANE_E2E_STATE/status. A TERM from
# the driver is passed on to it.
state=$LEXIVANE_E2E_STATE
"$(cat "$state/binary")" "$@" &
child=$!
echo "$child" > "$state/pid"
trap 'kill "$child" 2>/dev/null' TERM INT
# A trapped signal interrupts wait; wait again until the program has ended.
while :; do
  wait "$child"
  status=$?
  kill -0 "$child" 2>/dev/null || break
done
echo "$status" > "$state/status.tmp"
mv "$state/status.tmp" "$state/status"
exit "$status"
