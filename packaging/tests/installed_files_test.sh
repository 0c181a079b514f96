#!/usr/bin/env bash
# Installs the build into a temporary prefix and checks what landed there:
# exactly the expected files (the automation program is not among them), a
# desktop entry and AppStream metainfo that their validators accept, both
# named by the one application id that also names the icon, and each icon
# at the size of its theme directory.
# Usage: installed_files_test.sh BUILD_DIR APP_ID
set -euo pipefail
build=$1
app_id=$2
here=$(cd "$(dirname "$0")/.." && pwd)

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
prefix=$tmp/usr
cmake --install "$build" --prefix "$prefix" >/dev/null

failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

expected=$(sort <<EOF
bin/lexivane
bin/lexivane-search-provider
share/applications/$app_id.desktop
share/dbus-1/services/org.lexivane.Lexivane.SearchProvider.service
share/doc/lexivane/changelog.gz
share/doc/lexivane/copyright
share/gnome-shell/search-providers/$app_id.search-provider.ini
share/icons/hicolor/128x128/apps/$app_id.png
share/icons/hicolor/256x256/apps/$app_id.png
share/icons/hicolor/32x32/apps/$app_id.png
share/icons/hicolor/48x48/apps/$app_id.png
share/icons/hicolor/64x64/apps/$app_id.png
share/icons/hicolor/scalable/apps/$app_id.svg
share/krunner/dbusplugins/org.lexivane.Lexivane.SearchProvider.desktop
share/man/man1/lexivane-search-provider.1.gz
share/man/man1/lexivane.1.gz
share/metainfo/$app_id.metainfo.xml
EOF
)
installed=$(cd "$prefix" && find . ! -type d | sed 's|^\./||' | sort)
if [ "$installed" != "$expected" ]; then
  fail "installed files differ from the expected ones:"
  diff <(echo "$expected") <(echo "$installed") >&2 || true
fi
[ -x "$prefix/bin/lexivane" ] || fail "bin/lexivane is not executable"

desktop=$prefix/share/applications/$app_id.desktop
metainfo=$prefix/share/metainfo/$app_id.metainfo.xml
desktop-file-validate "$desktop" || fail "desktop-file-validate rejects $app_id.desktop"
# --no-net: the tests run offline, so the screenshot's address is not fetched.
appstreamcli validate --no-net "$metainfo" || fail "appstreamcli validate rejects $app_id.metainfo.xml"
appstreamcli validate-tree --no-net "$prefix" || fail "appstreamcli validate-tree rejects the installed tree"

entry_value() { sed -n "s/^$1=//p" "$desktop"; }
[ "$(entry_value Icon)" = "$app_id" ] || fail "Icon=$(entry_value Icon), expected $app_id"
[ "$(entry_value StartupWMClass)" = "$app_id" ] || fail "StartupWMClass=$(entry_value StartupWMClass), expected $app_id"
[ "$(entry_value Exec)" = "lexivane" ] || fail "Exec=$(entry_value Exec), expected lexivane"
grep -q "<id>$app_id</id>" "$metainfo" || fail "the metainfo's id is not $app_id"
grep -q "<launchable type=\"desktop-id\">$app_id.desktop</launchable>" "$metainfo" ||
  fail "the metainfo does not launch $app_id.desktop"
grep -q '<release version="1.0.0"' "$metainfo" || fail "the metainfo has no release 1.0.0"

for size in 32 48 64 128 256; do
  icon=$prefix/share/icons/hicolor/${size}x${size}/apps/$app_id.png
  [ -f "$icon" ] || continue
  actual=$(identify -format '%wx%h' "$icon")
  [ "$actual" = "${size}x${size}" ] || fail "the ${size}x${size} icon is $actual"
done
# The 32-pixel file is the one compared with the window icon drawn in code.
cmp -s "$prefix/share/icons/hicolor/32x32/apps/$app_id.png" "$here/icons/32x32.png" ||
  fail "the installed 32x32 icon is not packaging/icons/32x32.png"
cmp -s "$prefix/share/icons/hicolor/scalable/apps/$app_id.svg" "$here/icons/icon.svg" ||
  fail "the installed scalable icon is not packaging/icons/icon.svg"

[ "$failures" -eq 0 ] || exit 1
echo "installed into a temporary prefix: $(echo "$installed" | wc -l) files, all checks passed"
