#!/usr/bin/env bash
# Makes the Debian package of the build with CPack into OUT_DIR and checks its
# control fields and contents. The package stays there for the lintian and
# install tests.
# Usage: deb_build_test.sh BUILD_DIR OUT_DIR
set -euo pipefail
build=$1
out=$2

rm -rf "$out"
mkdir -p "$out"
if ! cpack -G DEB --config "$build/CPackConfig.cmake" -B "$out" >"$out/cpack.log" 2>&1; then
  cat "$out/cpack.log" >&2
  echo "FAIL: cpack could not make the package" >&2
  exit 1
fi
debs=("$out"/lexivane_*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || { echo "FAIL: expected one lexivane_*.deb in $out" >&2; exit 1; }
deb=${debs[0]}

failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
field() { dpkg-deb --field "$deb" "$1"; }

[ "$(field Package)" = lexivane ] || fail "Package is $(field Package)"
[ "$(field Version)" = 1.0.0 ] || fail "Version is $(field Version)"
[ "$(field Section)" = text ] || fail "Section is $(field Section)"
[ "$(field Architecture)" = "$(dpkg --print-architecture)" ] || fail "Architecture is $(field Architecture)"
depends=$(field Depends)
# From the executable (dpkg-shlibdeps), and the fonts the page needs.
for needed in libc6 libgtk-3-0 libwebkit2gtk-4.1-0 libbrotli1 fonts-sil-padauk fonts-liberation2 fonts-noto-color-emoji fonts-symbola; do
  [[ ", $depends," == *", $needed "* || ", $depends," == *", $needed,"* ]] || fail "Depends lacks $needed: $depends"
done

contents=$(dpkg-deb --contents "$deb")
grep -q ' \./usr/bin/lexivane$' <<<"$contents" || fail "the package has no /usr/bin/lexivane"
! grep -q 'automation' <<<"$contents" || fail "the package carries the automation program"
grep -q ' \./usr/share/doc/lexivane/copyright$' <<<"$contents" || fail "the package has no copyright file"
for file in usr/bin/lexivane-search-provider \
  usr/share/gnome-shell/search-providers/org.lexivane.Lexivane.search-provider.ini \
  usr/share/dbus-1/services/org.lexivane.Lexivane.SearchProvider.service \
  usr/share/krunner/dbusplugins/org.lexivane.Lexivane.SearchProvider.desktop; do
  grep -q " \./$file\$" <<<"$contents" || fail "the package has no /$file"
done
# The service file starts the program where the package puts it.
exec_line=$(dpkg-deb --fsys-tarfile "$deb" |
  tar -xO ./usr/share/dbus-1/services/org.lexivane.Lexivane.SearchProvider.service | sed -n 's/^Exec=//p')
[ "$exec_line" = /usr/bin/lexivane-search-provider ] || fail "the D-Bus service file starts '$exec_line'"

echo "package: $(basename "$deb"), $(stat -c %s "$deb") bytes, Installed-Size $(field Installed-Size) KiB"
echo "Depends: $depends"
[ "$failures" -eq 0 ]
