#!/usr/bin/env bash
# Runs one class of search_provider_test.py on a private session bus
# (dbus-run-session) whose only services and applications come from a
# temporary XDG_DATA_DIRS: the provider's D-Bus service file, starting PROVIDER
# with ARGS by activation, and the application's desktop entry, whose program
# only records that it was started. The build passes the names in the
# environment: LEXIVANE_APP_ID, LEXIVANE_SEARCH_BUS_NAME, LEXIVANE_SEARCH_OBJECT_PATH.
# Usage: session_test.sh PROVIDER TEST_CLASS [ARGS...]
set -euo pipefail
provider=$1
test_class=$2
shift 2
here=$(cd "$(dirname "$0")" && pwd)

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$tmp/share/dbus-1/services" "$tmp/share/applications" "$tmp/home/.local/share"
: "${LEXIVANE_APP_ID:?}" "${LEXIVANE_SEARCH_BUS_NAME:?}" "${LEXIVANE_SEARCH_OBJECT_PATH:?}"
cat >"$tmp/share/dbus-1/services/$LEXIVANE_SEARCH_BUS_NAME.service" <<SERVICE
[D-BUS Service]
Name=$LEXIVANE_SEARCH_BUS_NAME
Exec=$provider${*:+ $*}
SERVICE
cat >"$tmp/launched.sh" <<'LAUNCHED'
#!/bin/sh
echo "$*" >>"${0%/*}/launches"
LAUNCHED
chmod +x "$tmp/launched.sh"
cat >"$tmp/share/applications/$LEXIVANE_APP_ID.desktop" <<ENTRY
[Desktop Entry]
Type=Application
Name=Lexivane
Exec=$tmp/launched.sh
ENTRY

export LEXIVANE_LAUNCHES=$tmp/launches
export LEXIVANE_SEARCH_PROVIDER="$provider"
export HOME=$tmp/home XDG_DATA_HOME=$tmp/home/.local/share XDG_DATA_DIRS=$tmp/share LANG=C.UTF-8
# The bus daemon cannot raise its file limit without privileges; that warning is noise.
dbus-run-session -- /usr/bin/python3 "$here/search_provider_test.py" -v "$test_class" \
  2> >(grep -v 'Failed to set fd limit' >&2)
