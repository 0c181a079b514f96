#!/usr/bin/env bash
# Windowed tests of the shell: the real program (and the test-only fault
# runner built from the same library) in real windows on the X display of the
# run. One case per call:
#   windowed_test.sh CASE LEXIVANE FAULT_RUNNER WM_DELETE DRAG_SOURCE
set -uo pipefail
case_name=$1 app=$2 runner=$3 wm_delete=$4 drag_source=$5

# Without a display (a run by hand), a private Xvfb for this case alone.
source "$(dirname "$0")/../../scripts/xvfb.sh"
[ -n "${DISPLAY:-}" ] || start_xvfb || exit 1

work=$(mktemp -d)
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null; done
  rm -rf "$work"
  stop_xvfb
}
trap cleanup EXIT

fail() {
  echo "FAIL ($case_name): $*"
  for f in "$work"/*err; do [ -s "$f" ] && sed "s|^|  $(basename "$f"): |" "$f"; done
  exit 1
}

# start NAME CMD...: runs CMD in the background, output in $work/NAME.{out,err}.
start() {
  local name=$1; shift
  "$@" >"$work/$name.out" 2>"$work/$name.err" &
  pids+=($!)
  eval "pid_$name=$!"
}

visible_windows() { xdotool search --onlyvisible --name '^Lexivane$' 2>/dev/null; }

# wait_windows [COUNT]: waits (15 s) until COUNT windows titled Lexivane show;
# the first goes to $w.
wait_windows() {
  local want=${1:-1}
  for _ in $(seq 150); do
    [ "$(visible_windows | wc -l)" -ge "$want" ] && { w=$(visible_windows | head -n 1); return 0; }
    sleep 0.1
  done
  fail "expected $want window(s) titled Lexivane within 15 s, saw $(visible_windows | wc -l)"
}

# wait_exit PID: waits (15 s) for the process; its exit status goes to $status.
# (Not in a command substitution: a subshell cannot wait for our children.)
wait_exit() {
  local pid=$1
  for _ in $(seq 150); do
    kill -0 "$pid" 2>/dev/null || { wait "$pid"; status=$?; return; }
    sleep 0.1
  done
  fail "process $pid still running 15 s after it was asked to end"
}

# wait_line FILE PATTERN: waits (15 s) for a line in the probe's output.
wait_line() {
  for _ in $(seq 150); do
    grep -q -- "$2" "$1" && return 0
    sleep 0.1
  done
  fail "no line matching '$2' in $1: $(cat "$1")"
}

keys() { xdotool windowfocus --sync "$1" key --clearmodifiers "${@:2}"; }

# drag_from_source X Y...: presses on the drag source window (at 1200,100,
# see drag_source.c), moves the pointer in steps through the points given and
# releases it at the last one.
drag_from_source() {
  xdotool mousemove 1350 250 mousedown 1
  for step in 1340 1320 1300; do xdotool mousemove "$step" 250; sleep 0.1; done
  while [ $# -ge 2 ]; do
    xdotool mousemove "$1" "$2"; sleep 0.3
    xdotool mousemove $(($1 + 5)) $(($2 + 5)); sleep 0.3
    shift 2
  done
  xdotool mouseup 1
}

# still WINDOW FILE: waits (15 s) until the page is drawn (the area under the
# menu bar holds more than a plain background) and two snapshots of the window
# in a row are equal, and keeps the last in FILE.
still() {
  for _ in $(seq 50); do
    import -window "$1" -crop 1000x800+0+60 +repage "$work/page.png"
    [ "$(identify -format %k "$work/page.png")" -gt 20 ] && break
    sleep 0.3
  done
  import -window "$1" "$work/still-a.png"
  for _ in $(seq 50); do
    sleep 0.3
    import -window "$1" "$2"
    compare -metric AE "$work/still-a.png" "$2" null: 2>/dev/null && return 0
    cp "$2" "$work/still-a.png"
  done
  fail "the window never stood still"
}

# same_as WINDOW FILE WHEN: waits (3 s) until the window's pixels equal FILE.
same_as() {
  local differ
  for _ in $(seq 10); do
    sleep 0.3
    import -window "$1" "$work/now.png"
    differ=$(compare -metric AE "$2" "$work/now.png" "$work/diff.png" 2>&1) && return 0
  done
  mkdir -p "$(dirname "$app")/redraw-failure"
  cp "$2" "$work/now.png" "$work/diff.png" "$(dirname "$app")/redraw-failure/"
  fail "$3, $differ pixels differ from before opening (images in $(dirname "$app")/redraw-failure)"
}

expect_status() { [ "$1" = "$2" ] || fail "exit status $1, expected $2"; }

case $case_name in
  window)
    start app "$app"
    wait_windows 1
    sleep 0.5
    [ "$(visible_windows | wc -l)" -eq 1 ] || fail "more than one window"
    geometry=$(xdotool getwindowgeometry "$w" | sed -n 's/.*Geometry: //p')
    width=${geometry%x*} height=${geometry#*x}
    # The menu bar sits above the 1000 × 900 page inside the window.
    [ "$width" -eq 1000 ] || fail "window width $width, expected 1000"
    [ "$height" -gt 900 ] && [ "$height" -lt 960 ] || fail "window height $height, expected 900 + menu bar"
    keys "$w" ctrl+w
    wait_exit "$pid_app"; expect_status "$status" 0
    [ -z "$(visible_windows)" ] || fail "a window is left after exit"
    ;;
  ctrl_q)
    start app "$app"
    wait_windows 1
    keys "$w" ctrl+q
    wait_exit "$pid_app"; expect_status "$status" 0
    ;;
  wm_close)
    start app "$app"
    wait_windows 1
    "$wm_delete" "$w" || fail "could not send WM_DELETE_WINDOW"
    wait_exit "$pid_app"; expect_status "$status" 0
    ;;
  arguments)
    start app "$app" --foo -v --display=:4242 index.html
    wait_windows 1
    keys "$w" ctrl+w
    wait_exit "$pid_app"; expect_status "$status" 0
    [ ! -s "$work/app.err" ] || fail "arguments produced output: $(cat "$work/app.err")"
    ;;
  two_processes)
    start a "$app"
    start b "$app"
    wait_windows 2
    first=$w
    keys "$first" ctrl+w
    for _ in $(seq 50); do [ "$(visible_windows | wc -l)" -eq 1 ] && break; sleep 0.1; done
    second=$(visible_windows | grep -vx "$first" | head -n 1)
    [ "$(visible_windows | wc -l)" -eq 1 ] && [ -n "$second" ] || fail "closing one window did not leave the other"
    keys "$second" ctrl+w
    wait_exit "$pid_a"; expect_status "$status" 0
    wait_exit "$pid_b"; expect_status "$status" 0
    ;;
  probe)
    # The page gets the full 1000 × 900, setup_hook finds the window, and the
    # keyboard zoom shortcuts leave the zoom level at 1.
    start probe "$runner" probe
    wait_windows 1
    wait_line "$work/probe.out" '^loaded: app://localhost'
    grep -q '^setup: window main found' "$work/probe.out" || fail "setup hook did not find window main"
    grep -q '^view: 1000x900$' "$work/probe.out" || fail "web view size: $(grep '^view' "$work/probe.out")"
    keys "$w" ctrl+plus ctrl+equal ctrl+minus ctrl+plus ctrl+KP_Add
    xdotool mousemove --window "$w" 500 500 keydown ctrl click 4 click 4 keyup ctrl
    sleep 0.3
    keys "$w" ctrl+w
    wait_exit "$pid_probe"; expect_status "$status" 0
    grep -q '^zoom: 1\.0*$' "$work/probe.out" || fail "zoom changed: $(grep '^zoom' "$work/probe.out")"
    events=$(sed -n 's/^event: //p' "$work/probe.out" | tr '\n' ',')
    [ "$events" = "launch_complete,close_requested main,window_destroyed main,exit_requested,exit," ] ||
      fail "events: $events"
    ;;
  settings)
    # The window's optional settings reach GTK, WebKit and the page: a private
    # data store, the dark variant (the page sees prefers-color-scheme: dark),
    # a transparent background and keyboard zoom.
    start probe "$runner" settings
    wait_windows 1
    wait_line "$work/probe.out" '^page dark: '
    for line in 'ephemeral: 1' 'prefer dark: 1' 'background alpha: 0.000000' 'page dark: true'; do
      grep -qx "$line" "$work/probe.out" || fail "no '$line' in: $(cat "$work/probe.out")"
    done
    keys "$w" ctrl+plus
    sleep 0.3
    keys "$w" ctrl+w
    wait_exit "$pid_probe"; expect_status "$status" 0
    grep -q '^zoom: 1\.1' "$work/probe.out" || fail "Ctrl+plus did not zoom: $(grep '^zoom' "$work/probe.out")"
    ;;
  clipboard)
    # Select All and Copy act on the page: its text reaches the clipboard.
    start probe "$runner" probe
    wait_windows 1
    wait_line "$work/probe.out" '^loaded: '
    printf 'before' | xclip -selection clipboard
    keys "$w" ctrl+a
    keys "$w" ctrl+c
    sleep 0.3
    copied=$(timeout 5 xclip -o -selection clipboard)
    [ -n "$copied" ] && [ "$copied" != before ] || fail "Ctrl+A, Ctrl+C copied nothing from the page"
    keys "$w" ctrl+q
    wait_exit "$pid_probe"; expect_status "$status" 0
    ;;
  faults)
    # Each fatal failure: status 101, its report, and no window left open.
    while IFS='|' read -r fault message; do
      timeout 30 "$runner" "$fault" >"$work/out" 2>"$work/err"
      status=$?
      [ "$status" -eq 101 ] || fail "$fault: exit status $status, expected 101"
      grep -qF -- "$message" "$work/err" || fail "$fault: no '$message' on standard error"
      [ -z "$(visible_windows)" ] || fail "$fault: a window is left open"
    done <<'CASES'
thread|unable to create thread with 8MiB stack: Resource temporarily unavailable
context|the generated application context failed during its creation
build|error while running application: the default menu could not be created
window|Failed to setup app: the web view of window 'main' could not be created
setup|Failed to setup app: the setup hook refused
loop|error in the event loop: an event handler failed
owner|Failed to setup app: the owner window 'nowhere' of window 'main' is not open
handler|cannot create the web view of window 'main': window URL has no origin: file:///nowhere
loop-status|error in the event loop: it ended with status 3
context-other|fatal error in thread 'lexivane-start': unknown exception
CASES
    # The start-up thread reports first, then run's own line.
    "$runner" context 2>"$work/err" >/dev/null
    [ "$(wc -l <"$work/err")" -eq 2 ] && head -n 1 "$work/err" | grep -q "lexivane-start" ||
      fail "context: expected the thread's report then run's line"
    ;;
  drop)
    # A real drag of a file from another window onto the page: the shell
    # reports the drop with the file's path; the page stays where it was and
    # sees none of the drag.
    start probe "$runner" drop
    wait_windows 1
    wait_line "$work/probe.out" '^loaded: app://localhost'
    start source "$drag_source" "file://$work/dropped.txt"
    wait_line "$work/source.out" '^ready'
    drag_from_source 600 400 500 500
    wait_line "$work/probe.out" '^page drags: '
    wait_exit "$pid_probe"; expect_status "$status" 0
    grep -qx "event: drag_drop main $work/dropped.txt" "$work/probe.out" || fail "no drop reported: $(cat "$work/probe.out")"
    grep -qx 'page drags: 0' "$work/probe.out" || fail "the page saw the drag: $(grep '^page drags' "$work/probe.out")"
    loaded=$(sed -n 's/^loaded: \(.*\) at .*/\1/p' "$work/probe.out")
    grep -qx "page address: $loaded" "$work/probe.out" || fail "the page moved from $loaded: $(grep '^page address' "$work/probe.out")"
    [ "$(grep -c '^loaded: ' "$work/probe.out")" -eq 1 ] || fail "the page loaded again: $(grep '^loaded: ' "$work/probe.out")"
    ;;
  drop_after_close)
    # The window closes while a file is dragged over it; the drag goes on and
    # ends elsewhere. The program ends normally and reports nothing more for
    # the closed window.
    start probe "$runner" drop-close
    wait_windows 1
    wait_line "$work/probe.out" '^loaded: app://localhost'
    start source "$drag_source" "file://$work/dropped.txt"
    wait_line "$work/source.out" '^ready'
    drag_from_source 600 400 500 500 400 400 1350 250
    wait_exit "$pid_probe"; expect_status "$status" 0
    events=$(sed -n 's/^event: //p' "$work/probe.out" | tr '\n' ',')
    after=${events#*window_destroyed main,}
    [ "$after" = "exit_requested,exit," ] || fail "events: $events"
    grep -q '^event: drag_enter main' "$work/probe.out" || fail "the drag never entered: $events"
    ;;
  menu)
    # The drawn menu takes each item's sensitivity from the model's enabled
    # flags: in the default menu only Hide Others is disabled; with the flag
    # of every item and of View and Help turned over, the drawing turns over
    # with it (a disabled submenu shows none of its items).
    drawn() { timeout 30 "$runner" "$1" 2>"$work/$1.err" | sed -n 's/^drawn: //p' | tr '\n' '|'; }
    default="Lexivane: on|Lexivane > About Lexivane: on|Lexivane > Services: on|Lexivane > Hide Lexivane: on|\
Lexivane > Hide Others: off|Lexivane > Quit Lexivane: on|File: on|File > Close Window: on|Edit: on|Edit > Undo: on|\
Edit > Redo: on|Edit > Cut: on|Edit > Copy: on|Edit > Paste: on|Edit > Select All: on|View: on|\
View > Toggle Full Screen: on|Window: on|Window > Minimize: on|Window > Zoom: on|Window > Close Window: on|Help: on|"
    inverted="Lexivane: on|Lexivane > About Lexivane: off|Lexivane > Services: off|Lexivane > Hide Lexivane: off|\
Lexivane > Hide Others: on|Lexivane > Quit Lexivane: off|File: on|File > Close Window: off|Edit: on|\
Edit > Undo: off|Edit > Redo: off|Edit > Cut: off|Edit > Copy: off|Edit > Paste: off|Edit > Select All: off|\
View: off|Window: on|Window > Minimize: off|Window > Zoom: off|Window > Close Window: off|Help: off|"
    [ "$(drawn menu)" = "$default" ] || fail "default menu drawn as: $(drawn menu)"
    [ "$(drawn menu-inverted)" = "$inverted" ] || fail "inverted menu drawn as: $(drawn menu-inverted)"
    ;;
  redraw)
    # Closing a menu or the About dialog leaves the page drawn again: the
    # window's pixels after closing are those from before opening. (No caret
    # blink, and the pointer off the window, so that nothing else changes.)
    mkdir -p "$work/config/gtk-3.0"
    printf '[Settings]\ngtk-cursor-blink=false\n' >"$work/config/gtk-3.0/settings.ini"
    XDG_CONFIG_HOME="$work/config" start app "$app"
    wait_windows 1
    xdotool windowfocus --sync "$w" mousemove 1900 1150
    still "$w" "$work/before.png"
    # The first menu of the menu bar opens over the page; Escape closes it.
    xdotool mousemove --window "$w" 30 10 click 1
    sleep 0.5
    [ "$(xdotool search --onlyvisible --pid "$pid_app" | wc -l)" -gt 1 ] || fail "the menu did not open"
    xdotool key Escape mousemove 1900 1150
    same_as "$w" "$work/before.png" "after closing the menu"
    # Its first item, About Lexivane; Escape closes the dialog.
    xdotool mousemove --window "$w" 30 10 click 1
    sleep 0.5
    xdotool key Down Return
    for _ in $(seq 50); do
      dialog=$(xdotool search --onlyvisible --name '^About Lexivane$' 2>/dev/null | head -n 1)
      [ -n "$dialog" ] && break
      sleep 0.1
    done
    [ -n "$dialog" ] || fail "the About dialog did not open"
    xdotool windowfocus --sync "$dialog" key Escape
    for _ in $(seq 50); do xdotool search --onlyvisible --name '^About Lexivane$' >/dev/null 2>&1 || break; sleep 0.1; done
    xdotool windowfocus --sync "$w" mousemove 1900 1150
    same_as "$w" "$work/before.png" "after closing the About dialog"
    keys "$w" ctrl+w
    wait_exit "$pid_app"; expect_status "$status" 0
    ;;
  no_display)
    DISPLAY=:4242 timeout 30 "$app" 2>"$work/err"
    status=$?
    expect_status "$status" 101
    grep -q 'error while running application: cannot open display' "$work/err" || fail "no report"
    ;;
  *) echo "unknown case $case_name"; exit 2 ;;
esac
echo "ok ($case_name)"
