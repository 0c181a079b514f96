#!/usr/bin/env bash
# Windowed tests of the shell: the real program (and the test-only fault
# runner built from the same library) in real windows, on an X display of the
# case's own. One case per call:
#   windowed_test.sh CASE LEXIVANE FAULT_RUNNER WM_DELETE DRAG_SOURCE MAP_WATCH XDND_STALL DAMAGE_WATCH
set -uo pipefail
case_name=$1 app=$2 runner=$3 wm_delete=$4 drag_source=$5 map_watch=$6 xdnd_stall=$7 damage_watch=$8

# Each case runs on an X display of its own (a private Xvfb) with an
# accessibility bus of its own: it sees only its own windows, no other test's
# window, focus or clipboard, and its programs' standard error holds only what
# they say themselves.
source "$(dirname "$0")/../../scripts/xvfb.sh"
start_xvfb || exit 1
start_a11y_bus || { stop_a11y_bus; stop_xvfb; exit 1; }

work=$(mktemp -d)
pids=()
ended=" "
# The programs still running are ended and waited for (5 s, then killed)
# before their display goes, so that none outlives the case.
cleanup() {
  local p live=()
  for p in "${pids[@]}"; do [[ $ended == *" $p "* ]] || live+=("$p"); done
  for p in "${live[@]}"; do kill "$p" 2>/dev/null; done
  for p in "${live[@]}"; do
    for _ in $(seq 50); do kill -0 "$p" 2>/dev/null || break; sleep 0.1; done
    ! kill -0 "$p" 2>/dev/null || kill -9 "$p"
    wait "$p" 2>/dev/null
  done
  rm -rf "$work"
  stop_a11y_bus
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

# no_windows_left WHAT: waits (5 s) until no window titled Lexivane shows: the
# server destroys an ended program's windows as it notices the program gone.
no_windows_left() {
  for _ in $(seq 50); do
    [ -z "$(visible_windows)" ] && return 0
    sleep 0.1
  done
  fail "$1: a window is left open"
}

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
    kill -0 "$pid" 2>/dev/null || { wait "$pid"; status=$?; ended+="$pid "; return; }
    sleep 0.1
  done
  fail "process $pid still running 15 s after it was asked to end"
}

# wait_line FILE PATTERN [COUNT]: waits (15 s) for COUNT (1) lines matching
# PATTERN in the probe's output.
wait_line() {
  local want=${3:-1}
  for _ in $(seq 150); do
    [ "$(grep -c -- "$2" "$1")" -ge "$want" ] && return 0
    sleep 0.1
  done
  fail "no $want line(s) matching '$2' in $1: $(cat "$1")"
}

# page_state_now: the drop probe's report of the page (address and the drag
# events it saw) made after this moment: the second report from now on.
page_state_now() {
  local seen
  seen=$(grep -c '^page: ' "$work/probe.out")
  wait_line "$work/probe.out" '^page: ' $((seen + 2))
  page_state=$(grep '^page: ' "$work/probe.out" | tail -n 1 | cut -d' ' -f3-)
}

keys() { xdotool windowfocus --sync "$1" key --clearmodifiers "${@:2}"; }

# Dragging from the drag source window (at 1200,100, see drag_source.c):
# drag_start presses on it and moves past the drag threshold; drag_to X Y
# moves the pointer there (two motions, as a hand does); drag_release drops.
drag_start() {
  xdotool mousemove --sync 1350 250 mousedown 1
  for step in 1340 1320 1300; do xdotool mousemove --sync "$step" 250; done
}
drag_to() { xdotool mousemove --sync "$1" "$2" mousemove --sync $(($1 + 5)) $(($2 + 5)); }
drag_release() { xdotool mouseup 1; }

# Drags dropped.txt from the drag source onto the page: it enters, is dropped
# and taken, and leaves.
drop_file_taken() {
  start source "$drag_source" "file://$work/dropped.txt"
  wait_line "$work/source.out" '^ready'
  drag_start
  drag_to 600 400
  wait_line "$work/probe.out" '^event: drag_enter main'
  drag_to 500 500
  drag_release
  wait_line "$work/source.out" '^drag ended: '
  grep -qx 'drag ended: taken' "$work/source.out" || fail "the source was told: $(cat "$work/source.out")"
  wait_line "$work/probe.out" '^event: drag_leave main'
}

# watch_maps: records every window mapped on the display from now on in
# $work/maps.out (shell/tests/map_watch.c).
watch_maps() {
  start maps "$map_watch"
  wait_line "$work/maps.out" '^ready'
}
# count_maps: how many maps were recorded until now, in $maps. (Not in a
# command substitution: the count of marks must stay.)
marks=0
count_maps() {
  marks=$((marks + 1))
  xprop -root -f LEXIVANE_MARK 32c -set LEXIVANE_MARK "$marks"
  wait_line "$work/maps.out" '^mark$' "$marks"
  maps=$(grep -c '^mapped ' "$work/maps.out")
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

# no_blink: the caret does not blink in programs started after it, so that
# nothing changes on its own (GTK's setting, which WebKit follows).
no_blink() {
  mkdir -p "$work/config/gtk-3.0"
  printf '[Settings]\ngtk-cursor-blink=false\n' >"$work/config/gtk-3.0/settings.ini"
  export XDG_CONFIG_HOME="$work/config"
}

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
    # Resizable without a maximum size; the system's frame with every window
    # function (GTK sets Motif hints only to take one away); opened neither
    # full screen, maximized, kept above nor on all workspaces (no initial
    # state). The page's own size and start page: the probe case.
    ! xprop -id "$w" WM_NORMAL_HINTS | grep -q 'maximum size' || fail "the window has a maximum size"
    for property in _MOTIF_WM_HINTS _NET_WM_STATE; do
      xprop -id "$w" "$property" | grep -Eq 'not found|no such atom' ||
        fail "the window has $(xprop -id "$w" "$property")"
    done
    keys "$w" ctrl+w
    wait_exit "$pid_app"; expect_status "$status" 0
    no_windows_left "after exit"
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
    # Two programs, each with its window: closing one, as a window manager's
    # close button does (WM_DELETE_WINDOW, which needs no focus), ends that
    # program alone. Ctrl+W's own path is tested with one window (arguments).
    start a "$app"
    start b "$app"
    wait_windows 2
    for x in $(visible_windows); do
      [ "$(xdotool getwindowpid "$x" 2>/dev/null)" = "$pid_a" ] && first=$x
    done
    [ -n "${first:-}" ] || fail "no window of the first program"
    "$wm_delete" "$first" || fail "could not send WM_DELETE_WINDOW"
    wait_exit "$pid_a"; expect_status "$status" 0
    # The server destroys the ended program's window as it notices it gone.
    for _ in $(seq 50); do [ "$(visible_windows | wc -l)" -eq 1 ] && break; sleep 0.1; done
    [ "$(visible_windows | wc -l)" -eq 1 ] || fail "closing one window did not leave the other"
    kill -0 "$pid_b" 2>/dev/null || fail "closing one window ended the other program"
    "$wm_delete" "$(visible_windows)" || fail "could not send WM_DELETE_WINDOW"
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
    # a transparent background and keyboard zoom. Run under a locale that
    # writes decimals with a comma, which GTK sets for the process: the
    # figures printed must not follow it.
    mkdir "$work/locale"
    localedef -i de_DE -c -f UTF-8 "$work/locale/de_DE.UTF-8" 2>/dev/null ||
      [ -d "$work/locale/de_DE.UTF-8" ] || fail "cannot make the de_DE.UTF-8 locale (package locales)"
    LOCPATH=$work/locale LC_ALL=de_DE.UTF-8 start probe "$runner" settings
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
  size_hints)
    # The configured minimum and maximum sizes are hints for the whole window,
    # the menu bar included, while the configured width and height are the
    # page's: the page still gets 1000 × 900.
    start probe "$runner" size-hints
    wait_windows 1
    wait_line "$work/probe.out" '^view: '
    grep -q '^view: 1000x900$' "$work/probe.out" || fail "web view size: $(grep '^view' "$work/probe.out")"
    hints=$(xprop -id "$w" WM_NORMAL_HINTS)
    for line in 'program specified minimum size: 640 by 480' 'program specified maximum size: 1600 by 1100'; do
      grep -qF "$line" <<<"$hints" || fail "no '$line' in the window's size hints: $hints"
    done
    keys "$w" ctrl+w
    wait_exit "$pid_probe"; expect_status "$status" 0
    ;;
  paint_contained)
    # A change of the list's rows repaints the card and its glow, not the
    # main area's whole width from the list down to the footer, as the engine
    # does unless main is painted within its own box: of all the areas the
    # window reports drawn from the keystroke until it stands still, none
    # reaches a side or the bottom of main (nor leaves it).
    no_blink
    start probe "$runner" typing
    wait_windows 1
    wait_line "$work/probe.out" '^main at: '
    read -r mx my mw mh < <(sed -n 's/^main at: //p' "$work/probe.out")
    at=$(sed -n 's/^field at: //p' "$work/probe.out")
    xdotool windowfocus --sync "$w" mousemove --window "$w" $at click 1 mousemove 1900 1150
    still "$w" "$work/before.png"
    # The server reports the whole window once as the watch starts: the
    # drawing counted is that between the first mark and the second.
    start damage "$damage_watch" "$w"
    wait_line "$work/damage.out" '^ready'
    xprop -root -f LEXIVANE_MARK 32c -set LEXIVANE_MARK 1
    wait_line "$work/damage.out" '^mark$'
    xdotool type --clearmodifiers ab
    wait_line "$work/probe.out" '^typed: ab$'
    still "$w" "$work/after.png"
    xprop -root -f LEXIVANE_MARK 32c -set LEXIVANE_MARK 2
    wait_line "$work/damage.out" '^mark$' 2
    sed -n '/^mark$/,/^mark$/p' "$work/damage.out" | grep '^damage ' >"$work/drawn"
    [ -s "$work/drawn" ] || fail "typing drew nothing"
    reaching=$(awk -v mx="$mx" -v my="$my" -v mw="$mw" -v mh="$mh" \
      '$2 <= mx || $3 < my || $2 + $4 >= mx + mw || $3 + $5 >= my + mh { print $2, $3, $4, $5 }' \
      "$work/drawn")
    [ -z "$reaching" ] || fail "drawn to the edge of main ($mx $my $mw $mh): $(echo $reaching)"
    keys "$w" ctrl+w
    wait_exit "$pid_probe"; expect_status "$status" 0
    ;;
  clipboard)
    # Select All and Copy act on the page: its text reaches the clipboard.
    # (Tab first leaves the search field, which takes the focus at start and
    # where Select All selects the query.)
    start probe "$runner" probe
    wait_windows 1
    wait_line "$work/probe.out" '^loaded: '
    printf 'before' | xclip -selection clipboard
    keys "$w" Tab
    keys "$w" ctrl+a
    keys "$w" ctrl+c
    # The copy reaches the clipboard when the page has handled it: poll (10 s).
    for _ in $(seq 100); do
      copied=$(timeout 5 xclip -o -selection clipboard 2>/dev/null)
      [ -n "$copied" ] && [ "$copied" != before ] && break
      sleep 0.1
    done
    [ -n "$copied" ] && [ "$copied" != before ] || fail "Ctrl+A, Ctrl+C copied nothing from the page"
    keys "$w" ctrl+q
    wait_exit "$pid_probe"; expect_status "$status" 0
    ;;
  faults)
    # Each fatal failure: status 101 and its report. Failures before the
    # window is shown ("none") must not show one even for a moment: the maps
    # are recorded while the process runs (after it, X has destroyed its
    # windows anyway). The others end with the process, windows and all.
    watch_maps
    while IFS='|' read -r fault windows message; do
      count_maps; before=$maps
      timeout 30 "$runner" "$fault" >"$work/out" 2>"$work/err"
      status=$?
      [ "$status" -eq 101 ] || fail "$fault: exit status $status, expected 101"
      grep -qF -- "$message" "$work/err" || fail "$fault: no '$message' on standard error: $(cat "$work/err")"
      if [ "$windows" = none ]; then
        count_maps; [ "$maps" -eq "$before" ] || fail "$fault: a window appeared"
      fi
      no_windows_left "$fault"
    done <<'CASES'
thread|none|unable to create thread with 8MiB stack: Resource temporarily unavailable
context|none|the generated application context failed during its creation
build|none|error while running application: the default menu could not be created
build-throw|none|error while running application: the menu facility threw
menu-action|none|error while running application: the menu item 'Minimize' names the action 'win.minimise', which no action table defines
window|none|Failed to setup app: the web view of window 'main' could not be created
setup|shown|Failed to setup app: the setup hook refused
loop|shown|error in the event loop: an event handler failed
owner|none|Failed to setup app: the owner window 'nowhere' of window 'main' is not open
handler|none|cannot create the web view of window 'main': window URL has no origin: file:///nowhere
loop-status|none|error in the event loop: it ended with status 3
context-other|none|fatal error in thread 'lexivane-start': unknown exception
CASES
    # The watcher does see a window that is shown: the check above can fail.
    count_maps; before=$maps
    timeout 30 "$runner" setup >/dev/null 2>&1
    count_maps; [ "$maps" -gt "$before" ] || fail "the map watcher saw no window of the 'setup' case"
    # The start-up thread reports first, then run's own line.
    "$runner" context 2>"$work/err" >/dev/null
    [ "$(wc -l <"$work/err")" -eq 2 ] && head -n 1 "$work/err" | grep -q "lexivane-start" ||
      fail "context: expected the thread's report then run's line"
    ;;
  drop)
    # A real drag of a file from another window onto the page: the shell
    # reports the drop with the file's path and the source learns it was
    # taken; the page stays where it was and sees none of the drag.
    start probe "$runner" drop
    wait_windows 1
    wait_line "$work/probe.out" '^loaded: app://localhost'
    drop_file_taken
    page_state_now
    loaded=$(sed -n 's/^loaded: \(.*\) at .*/\1/p' "$work/probe.out")
    [ "$page_state" = "$loaded drags 0" ] || fail "the page moved or saw the drag: $page_state (loaded $loaded)"
    keys "$w" ctrl+w
    wait_exit "$pid_probe"; expect_status "$status" 0
    events=$(sed -n 's/^event: \(drag_[a-z]*\)/\1/p' "$work/probe.out" | tr '\n' ',')
    [ "$events" = "drag_enter main,drag_drop main $work/dropped.txt,drag_leave main," ] || fail "drag events: $events"
    [ "$(grep -c '^loaded: ' "$work/probe.out")" -eq 1 ] || fail "the page loaded again: $(grep '^loaded: ' "$work/probe.out")"
    ;;
  drop_link)
    # A link dragged from a browser (a URI list naming no file) is no file
    # drop: nothing is reported, and the page neither sees it nor follows the
    # link. (What the source is told is not checked: a GTK 3 source reports
    # a drop that was sent and then refused as taken, and whether the drop is
    # sent at all depends on whether the program's answer to the last motion
    # arrived before the button was released.)
    start probe "$runner" drop
    wait_windows 1
    wait_line "$work/probe.out" '^loaded: app://localhost'
    start source "$drag_source" "https://example.org/word"
    wait_line "$work/source.out" '^ready'
    drag_start
    drag_to 600 400
    drag_to 500 500
    drag_release
    wait_line "$work/source.out" '^drag ended: '
    page_state_now
    loaded=$(sed -n 's/^loaded: \(.*\) at .*/\1/p' "$work/probe.out")
    [ "$page_state" = "$loaded drags 0" ] || fail "the page moved or saw the drag: $page_state (loaded $loaded)"
    keys "$w" ctrl+w
    wait_exit "$pid_probe"; expect_status "$status" 0
    ! grep -q '^event: drag_' "$work/probe.out" || fail "a link was reported: $(grep '^event: drag_' "$work/probe.out")"
    ;;
  drop_after_stalled)
    # A drag whose source stops answering leaves before the page's window
    # has its file list; the next drag of a file is taken as usual.
    start probe "$runner" drop
    wait_windows 1
    wait_line "$work/probe.out" '^loaded: app://localhost'
    start stalled "$xdnd_stall" "$w" 500 400
    wait_line "$work/stalled.out" '^left'
    # The enter needs the file list read; a reply swallowed by the stalled
    # drag would never bring it.
    drop_file_taken
    keys "$w" ctrl+w
    wait_exit "$pid_probe"; expect_status "$status" 0
    events=$(sed -n 's/^event: \(drag_[a-z]*\)/\1/p' "$work/probe.out" | tr '\n' ',')
    [ "$events" = "drag_enter main,drag_drop main $work/dropped.txt,drag_leave main," ] || fail "drag events: $events"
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
    drag_start
    drag_to 600 400
    wait_line "$work/probe.out" '^event: window_destroyed main'
    drag_to 500 500
    drag_to 1350 250
    drag_release
    wait_line "$work/source.out" '^drag ended: '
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
View > Toggle Full Screen: on|Window: on|Window > Minimize: on|Window > Zoom: on|Window > Close Window: on|Help: on|\
Help > Keyboard Shortcuts: on|"
    inverted="Lexivane: on|Lexivane > About Lexivane: off|Lexivane > Services: off|Lexivane > Hide Lexivane: off|\
Lexivane > Hide Others: on|Lexivane > Quit Lexivane: off|File: on|File > Close Window: off|Edit: on|\
Edit > Undo: off|Edit > Redo: off|Edit > Cut: off|Edit > Copy: off|Edit > Paste: off|Edit > Select All: off|\
View: off|Window: on|Window > Minimize: off|Window > Zoom: off|Window > Close Window: off|Help: off|"
    [ "$(drawn menu)" = "$default" ] || fail "default menu drawn as: $(drawn menu)"
    [ "$(drawn menu-inverted)" = "$inverted" ] || fail "inverted menu drawn as: $(drawn menu-inverted)"
    ;;
  menu_closed)
    # File and Window disabled, their items enabled: the submenus are drawn
    # greyed, and Close Window, which only they hold, does not answer Ctrl+W
    # (Ctrl+Q, in the open application submenu, still ends the program).
    start probe "$runner" menu-closed
    wait_windows 1
    wait_line "$work/probe.out" '^loaded: '
    for line in 'drawn: File: off' 'drawn: Window: off' 'drawn: Edit: on'; do
      grep -qx "$line" "$work/probe.out" || fail "no '$line' in: $(grep '^drawn' "$work/probe.out")"
    done
    keys "$w" ctrl+w
    keys "$w" ctrl+q
    wait_exit "$pid_probe"; expect_status "$status" 0
    events=$(sed -n 's/^event: //p' "$work/probe.out" | tr '\n' ',')
    [ "$events" = "launch_complete,exit," ] || fail "Ctrl+W acted in a disabled submenu: $events"
    ;;
  shortcuts)
    # Help > Keyboard Shortcuts: GTK's shortcuts window shows the menu's
    # enabled shortcuts (Close Window once) and the page's keys, as listed
    # from the widgets on the screen once the window is; and Ctrl+? opens it
    # in the real program, as large as its groups need (with nothing shown it
    # is 372 × 216).
    listed=$(timeout 30 "$runner" shortcuts 2>"$work/runner.err" | sed -n 's/^shortcut: //p' | tr '\n' '|')
    expected="Lexivane > Hide Lexivane = <Primary>h|Lexivane > Quit Lexivane = <Primary>q|\
File > Close Window = <Primary>w|Edit > Undo = <Primary>z|Edit > Redo = <Primary><Shift>z|\
Edit > Cut = <Primary>x|Edit > Copy = <Primary>c|Edit > Paste = <Primary>v|Edit > Select All = <Primary>a|\
View > Toggle Full Screen = F11|Window > Minimize = <Primary>m|\
Help > Keyboard Shortcuts = <Primary>question|\
Search field > Go to the search field and select its text = <Primary>f|\
Search field > Move the active item through the list = Down Up|\
Search field > Move the active item by a screenful = Page_Down Page_Up|\
Search field > Go to the first, the last item = <Primary>Home <Primary>End|\
Search field > Select the active item, or the first = Return|Search field > Clear the query = Escape|\
Search field > Listen to the English word, or stop = <Primary>l|\
Cards > Back to the card shown before = <Alt>Left|Cards > Forward again = <Alt>Right|\
Karen keys > Close the Karen keys panel = Escape|"
    [ "$listed" = "$expected" ] || fail "shortcuts window lists: $listed"
    start app "$app"
    wait_windows 1
    keys "$w" ctrl+question
    shown=
    for _ in $(seq 150); do
      shown=$(xdotool search --onlyvisible --name '^Keyboard Shortcuts$' 2>/dev/null | head -n 1)
      [ -n "$shown" ] && break
      sleep 0.1
    done
    [ -n "$shown" ] || fail "Ctrl+? showed no Keyboard Shortcuts window"
    # GTK maps it small and then sizes it to its groups.
    for _ in $(seq 50); do
      geometry=$(xdotool getwindowgeometry "$shown" | sed -n 's/.*Geometry: //p')
      [ "${geometry%x*}" -ge 600 ] && [ "${geometry#*x}" -ge 400 ] && break
      sleep 0.1
    done
    [ "${geometry%x*}" -ge 600 ] && [ "${geometry#*x}" -ge 400 ] ||
      fail "the Keyboard Shortcuts window is $geometry: it shows too little"
    # It is modal: Escape closes it, then the main window takes keys again.
    keys "$shown" Escape
    for _ in $(seq 150); do
      [ -z "$(xdotool search --onlyvisible --name '^Keyboard Shortcuts$' 2>/dev/null)" ] && break
      sleep 0.1
    done
    keys "$w" ctrl+q
    wait_exit "$pid_app"; expect_status "$status" 0
    ;;
  window_manager)
    # As on a desktop, under a window manager (openbox), which gives a new
    # window the focus: typing goes straight into the search field. Ctrl+F
    # comes back to the field from elsewhere on the page with the query
    # selected, and does not turn full screen on; F11 turns it on and off.
    # After another window has had the focus, typing goes on in the field.
    start wm openbox --sm-disable --config-file /etc/xdg/openbox/rc.xml
    for _ in $(seq 150); do
      xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
      sleep 0.1
    done
    xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id' || fail "openbox did not start"
    start probe "$runner" typing
    wait_windows 1
    wait_line "$work/probe.out" '^field at: '
    for _ in $(seq 50); do [ "$(xdotool getactivewindow 2>/dev/null)" = "$w" ] && break; sleep 0.1; done
    [ "$(xdotool getactivewindow 2>/dev/null)" = "$w" ] || fail "the window manager did not focus the window"
    # Keys from the keyboard go to the focused window: no window is named.
    xdotool type --delay 30 water
    wait_line "$work/probe.out" '^typed: water$'
    fullscreen() { xprop -id "$w" _NET_WM_STATE | grep -q _NET_WM_STATE_FULLSCREEN; }
    # Tab leaves the field for the clear button; Ctrl+F, then typing replaces the query.
    xdotool key Tab ctrl+f
    xdotool type --delay 30 tea
    wait_line "$work/probe.out" '^typed: tea$'
    ! fullscreen || fail "Ctrl+F turned full screen on"
    xdotool key F11
    for _ in $(seq 50); do fullscreen && break; sleep 0.1; done
    fullscreen || fail "F11 did not turn full screen on"
    xdotool key F11
    for _ in $(seq 50); do fullscreen || break; sleep 0.1; done
    ! fullscreen || fail "F11 again did not turn full screen off"
    start other "$drag_source" "file://$work/dropped.txt"
    wait_line "$work/other.out" '^ready'
    for _ in $(seq 50); do [ "$(xdotool getactivewindow 2>/dev/null)" != "$w" ] && break; sleep 0.1; done
    [ "$(xdotool getactivewindow 2>/dev/null)" != "$w" ] || fail "the other window did not take the focus"
    xdotool windowactivate --sync "$w"
    xdotool type --delay 30 s
    wait_line "$work/probe.out" '^typed: teas$'
    xdotool key ctrl+w
    wait_exit "$pid_probe"; expect_status "$status" 0
    ;;
  page_process)
    # The page process killed as the out-of-memory killer would: each time
    # the shell says so, the start page comes back in a new process and
    # answers typing; the fourth death within a minute ends the program.
    start probe "$runner" typing
    wait_windows 1
    round=0
    for word in water tea rice salt; do
      round=$((round + 1))
      wait_line "$work/probe.out" '^field at: ' "$round"
      at=$(grep '^field at: ' "$work/probe.out" | tail -n 1 | cut -d' ' -f3-)
      xdotool mousemove --window "$w" $at click 1
      xdotool windowfocus --sync "$w" type --clearmodifiers "$word"
      wait_line "$work/probe.out" "^typed: $word\$"
      web=$(pgrep -P "$pid_probe" -f WebKitWebProcess)
      [ -n "$web" ] || fail "no page process of the program"
      kill -9 $web
      [ "$round" -eq 4 ] && break
      wait_line "$work/probe.err" "page process of window 'main' crashed or was killed; loading the start page in a new one" "$round"
    done
    wait_exit "$pid_probe"; expect_status "$status" 101
    grep -q "for the fourth time within a minute" "$work/probe.err" || fail "no report of the last death: $(cat "$work/probe.err")"
    [ "$(grep -c '^loaded: ' "$work/probe.out")" -eq 4 ] || fail "loads: $(grep -c '^loaded: ' "$work/probe.out")"
    ;;
  dev_server)
    # A development build started before its server shows how to start the
    # server, not the engine's "Could not connect"; F5 then loads the page
    # once the server runs.
    port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
    start probe "$runner" dev-server "http://127.0.0.1:$port/"
    wait_windows 1
    wait_line "$work/probe.out" '^page text: .*npm run dev'
    grep -q '^page text: .*not running' "$work/probe.out" || fail "page: $(grep '^page text' "$work/probe.out")"
    mkdir "$work/site"
    echo '<!doctype html><p>Served by the development server</p>' >"$work/site/index.html"
    start server python3 -m http.server --bind 127.0.0.1 --directory "$work/site" "$port"
    for _ in $(seq 150); do
      python3 -c "import socket; socket.create_connection(('127.0.0.1', $port), 1)" 2>/dev/null && break
      sleep 0.1
    done
    keys "$w" F5
    wait_line "$work/probe.out" '^page text: Served by the development server'
    keys "$w" ctrl+w
    wait_exit "$pid_probe"; expect_status "$status" 0
    ;;
  redraw)
    # Closing a menu or the About dialog leaves the page drawn again: the
    # window's pixels after closing are those from before opening. (No caret
    # blink, and the pointer off the window, so that nothing else changes.
    # The search field takes the focus once it shows, and its caret, hidden
    # while the dialog has the focus, comes back a pixel's shade apart at its
    # ends: a click on the empty card column takes the focus to the page.)
    no_blink
    start app "$runner" typing
    wait_windows 1
    wait_line "$work/app.out" '^field at: '
    xdotool windowfocus --sync "$w" mousemove --window "$w" 900 500 click 1 mousemove 1900 1150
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
