#!/usr/bin/env bash
# Installs the build into a temporary prefix and checks the search provider's
# files there: GNOME Shell's provider description naming the desktop entry,
# bus name and object path; the D-Bus service file starting the installed
# program by its full path; the KRunner plugin description. Then a session bus
# that reads only that tree starts the installed provider by activation and
# it answers a query from the packed dictionary.
# Usage: search_provider_files_test.sh BUILD_DIR APP_ID BUS_NAME OBJECT_PATH
set -euo pipefail
build=$1
app_id=$2
bus_name=$3
object_path=$4

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
prefix=$tmp/usr
cmake --install "$build" --prefix "$prefix" >/dev/null

failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
# value FILE KEY: the key's value in FILE (one group per file here).
value() { sed -n "s/^$2=//p" "$1"; }
expect() { [ "$(value "$1" "$2")" = "$3" ] || fail "${1#"$prefix"/}: $2 is '$(value "$1" "$2")', not '$3'"; }

ini=$prefix/share/gnome-shell/search-providers/$app_id.search-provider.ini
[ "$(head -n 1 "$ini")" = "[Shell Search Provider]" ] || fail "$ini does not start with [Shell Search Provider]"
expect "$ini" DesktopId "$app_id.desktop"
expect "$ini" BusName $bus_name
expect "$ini" ObjectPath $object_path
expect "$ini" Version 2
[ -f "$prefix/share/applications/$(value "$ini" DesktopId)" ] || fail "the provider's DesktopId names no installed entry"

service=$prefix/share/dbus-1/services/$bus_name.service
[ "$(head -n 1 "$service")" = "[D-BUS Service]" ] || fail "$service does not start with [D-BUS Service]"
expect "$service" Name $bus_name
expect "$service" Exec "$prefix/bin/lexivane-search-provider"
[ -x "$prefix/bin/lexivane-search-provider" ] || fail "bin/lexivane-search-provider is not executable"

runner=$prefix/share/krunner/dbusplugins/$bus_name.desktop
expect "$runner" Type Service
expect "$runner" X-KDE-ServiceTypes Plasma/Runner
expect "$runner" X-Plasma-API DBus
expect "$runner" X-Plasma-DBusRunner-Service $bus_name
expect "$runner" X-Plasma-DBusRunner-Path $object_path
expect "$runner" X-KDE-PluginInfo-EnabledByDefault true
expect "$runner" Icon "$app_id"
[ -n "$(value "$runner" Name)" ] || fail "the KRunner plugin has no Name"

answer=$(XDG_DATA_DIRS=$prefix/share XDG_DATA_HOME=$tmp/home HOME=$tmp/home dbus-run-session -- \
  gdbus call --session --dest $bus_name --object-path $object_path \
  --method org.gnome.Shell.SearchProvider2.GetInitialResultSet "['light']" 2>"$tmp/provider.log" || true)
echo "GetInitialResultSet(['light']) = $answer"
[[ "$answer" == "(['en:light'"* ]] || { cat "$tmp/provider.log" >&2; fail "the installed provider did not answer 'light' with en:light first"; }
[ "$failures" -eq 0 ]
