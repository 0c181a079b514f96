#!/usr/bin/env bash
# Installs the package made by deb_build_test.sh with apt-get, starts the
# installed program from its installed path, checks that its window's WM_CLASS
# matches the desktop entry and that the page is drawn, closes it with Ctrl+W
# (status 0), removes the package with apt-get and checks that none of its
# files are left. Installing needs root: without root or passwordless sudo the
# test is skipped (exit 77). It never touches an installation it did not make:
# when lexivane is installed already (by the user, or by a run that was killed
# before it could clean up) the test is skipped too, and on any failure it
# removes only the package it installed itself. Runs of this test on one
# machine (several build directories) take turns.
# Usage: deb_install_test.sh OUT_DIR APP_ID
set -euo pipefail
out=$1
app_id=$2
scripts=$(cd "$(dirname "$0")/../../scripts" && pwd)

as_root=()
if [ "$(id -u)" -ne 0 ]; then
  if sudo -n true 2>/dev/null; then
    as_root=(sudo -n)
  else
    echo "SKIP: installing a Debian package needs root or passwordless sudo"
    exit 77
  fi
fi
apt=("${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 -y -q)
installed() { [ "$(dpkg-query -W -f='${db:Status-Status}' lexivane 2>/dev/null)" = installed ]; }
# Anything but "not installed" or "removed, configuration kept" is someone's
# package, half-installed ones included.
present() {
  case "$(dpkg-query -W -f='${db:Status-Status}' lexivane 2>/dev/null || true)" in
    "" | not-installed | config-files) return 1 ;;
    *) return 0 ;;
  esac
}
remove() { "${apt[@]}" remove lexivane >/dev/null; }

# One run at a time: another run's package would look like a user's, or be
# removed under this one.
# The lock file is opened for reading, so that whoever made it first, root or
# a sudo user, every later run can open it.
lock=/tmp/lexivane_deb_install_test.lock
[ -e "$lock" ] || : >"$lock"
exec 9<"$lock"
flock -w 500 9 || { echo "FAIL: another run of this test held $lock for 500 s" >&2; exit 1; }
if present; then
  echo "SKIP: lexivane is installed already ($(dpkg-query -W -f='${Version} ${db:Status-Status}' lexivane));" \
    "this test installs and removes the package, so it leaves that installation alone." \
    "Run it again after apt-get remove lexivane (as root, or with sudo)"
  exit 77
fi
we_installed=no

tmp=$(mktemp -d)
app_pid=""
program_pid=""
source "$scripts/xvfb.sh"
cleanup() {
  # A program still running ends before its display goes.
  if [ -n "$app_pid" ]; then
    kill $program_pid "$app_pid" 2>/dev/null || true
    for _ in $(seq 50); do kill -0 "$app_pid" 2>/dev/null || break; sleep 0.1; done
    wait "$app_pid" 2>/dev/null || true
  fi
  [ "$we_installed" = no ] || ! present || remove || true
  # The session bus's services (the document portal mounts a file system in
  # the temporary home) end with the bus; wait for them before removing it.
  for _ in $(seq 50); do grep -q " $tmp/" /proc/mounts || break; sleep 0.2; done
  stop_a11y_bus
  stop_xvfb
  rm -rf "$tmp" || true
}
trap cleanup EXIT
trap 'exit 143' TERM INT

# apt-get reads the file as its unprivileged user: hand it a readable copy.
chmod 755 "$tmp"
cp "$out"/lexivane_*.deb "$tmp/"
deb=$(ls "$tmp"/lexivane_*.deb)
chmod 644 "$deb"

we_installed=yes
"${apt[@]}" install "$deb" >"$tmp/install.log" 2>&1 || { cat "$tmp/install.log" >&2; echo "FAIL: apt-get install" >&2; exit 1; }
installed || { echo "FAIL: lexivane is not installed after apt-get install" >&2; exit 1; }
files=$(dpkg-query -L lexivane)
program=$(command -v lexivane || true)
[ "$program" = /usr/bin/lexivane ] || { echo "FAIL: lexivane on PATH is '$program', not /usr/bin/lexivane" >&2; exit 1; }
desktop=/usr/share/applications/$app_id.desktop
[ -f "$desktop" ] || { echo "FAIL: $desktop is not installed" >&2; exit 1; }

# The program as a desktop session starts it: on an X display and an
# accessibility bus of its own (so that it sees no other test's windows and
# finds no other run's accessibility bus), with a session bus (its own, which
# ends with it, rather than one that D-Bus would start on the X display and
# leave running) and a home of its own, so that the web engine's data stores
# land in the temporary directory.
start_xvfb
start_a11y_bus
mkdir -p "$tmp/home"
HOME=$tmp/home XDG_CACHE_HOME=$tmp/home/.cache XDG_DATA_HOME=$tmp/home/.local/share \
  dbus-run-session -- /usr/bin/lexivane >"$tmp/app.log" 2>&1 &
app_pid=$!

window=""
for _ in $(seq 150); do
  program_pid=$(pgrep -P "$app_pid" -x lexivane || true)
  [ -z "$program_pid" ] || window=$(xdotool search --all --onlyvisible --pid "$program_pid" --name '^Lexivane$' | head -n 1 || true)
  [ -z "$window" ] || break
  sleep 0.2
done
[ -n "$window" ] || { cat "$tmp/app.log" >&2; echo "FAIL: the installed program showed no window titled Lexivane" >&2; exit 1; }

# WM_CLASS(STRING) = "instance", "class"
wm_class=$(xprop -id "$window" WM_CLASS)
instance=$(sed -n 's/^WM_CLASS(STRING) = "\([^"]*\)", "\([^"]*\)"$/\1/p' <<<"$wm_class")
class=$(sed -n 's/^WM_CLASS(STRING) = "\([^"]*\)", "\([^"]*\)"$/\2/p' <<<"$wm_class")
startup_wm_class=$(sed -n 's/^StartupWMClass=//p' "$desktop")
echo "window $window: $wm_class; desktop entry $app_id.desktop, StartupWMClass=$startup_wm_class"
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
[ "$instance" = "$app_id" ] || fail "the window's WM_CLASS instance '$instance' is not the desktop entry's id $app_id"
[ "$startup_wm_class" = "$instance" ] || [ "$startup_wm_class" = "$class" ] ||
  fail "StartupWMClass=$startup_wm_class matches neither part of the window's WM_CLASS"

# The search provider, started by D-Bus activation from its installed service
# file on a session bus of its own, answers from the packed dictionary.
answer=$(HOME=$tmp/home dbus-run-session -- gdbus call --session \
  --dest org.lexivane.Lexivane.SearchProvider --object-path /org/lexivane/Lexivane/SearchProvider \
  --method org.gnome.Shell.SearchProvider2.GetInitialResultSet "['light']" 2>"$tmp/provider.log" || true)
echo "search provider: GetInitialResultSet(['light']) = $answer"
[[ "$answer" == "(['en:light'"* ]] || { cat "$tmp/provider.log" >&2; fail "the installed search provider did not answer 'light' with en:light"; }

# The page is in when the heading band (#172554) shows below the menu bar.
loaded=no
for _ in $(seq 150); do
  column=$(import -window "$window" -crop 1x120+500+0 -depth 8 txt:- 2>/dev/null || true)
  if [[ "$column" == *"#172554"* ]]; then loaded=yes; break; fi
  sleep 0.2
done
[ "$loaded" = yes ] || fail "the installed program did not draw its start page in 30 s"

xdotool windowfocus --sync "$window" key --clearmodifiers ctrl+w
status=0
wait "$app_pid" || status=$?
app_pid=""
[ "$status" -eq 0 ] || { cat "$tmp/app.log" >&2; fail "the installed program exited with status $status after Ctrl+W"; }

remove
! installed || fail "lexivane is still installed after apt-get remove"
# Whatever of the package's paths is still there must belong to another
# package (shared directories such as /usr/share/icons/hicolor/32x32/apps).
left=0
while IFS= read -r path; do
  [ -n "$path" ] && [ "$path" != /. ] || continue
  if [ -e "$path" ] || [ -L "$path" ]; then
    dpkg-query -S "$path" >/dev/null 2>&1 || { fail "apt-get remove left $path behind"; left=$((left + 1)); }
  fi
done <<<"$files"
echo "apt-get remove: $(wc -l <<<"$files") package paths checked, $left left behind"
[ "$failures" -eq 0 ]
