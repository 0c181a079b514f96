#!/usr/bin/env bash
# Checks icons_reproducible_test.sh against copies of the committed icons:
# the PNGs compressed again at another zlib level (other bytes, the same
# pixels) must pass; the same with one pixel changed in 48x48.png and one in
# the ICO's 32-pixel image must fail, naming both; and an ICO with the same
# pixels whose 256-pixel image is a bitmap rather than a PNG must fail.
set -euo pipefail
tests=$(cd "$(dirname "$0")" && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

cp -r "$tests/../icons" "$tmp/recompressed"
for png in "$tmp"/recompressed/*.png; do
  convert "$png" -strip -define png:compression-level=1 -define png:exclude-chunks=date,time "PNG32:$png.new"
  mv "$png.new" "$png"
done
cmp -s "$tmp/recompressed/48x48.png" "$tests/../icons/48x48.png" && {
  echo "FAIL: recompressing 48x48.png left its bytes unchanged; the fixture shows nothing" >&2
  exit 1
}
bash "$tests/icons_reproducible_test.sh" "$tmp/recompressed" || {
  echo "FAIL: icons with the same pixels in other bytes were reported as differing" >&2
  exit 1
}

cp -r "$tmp/recompressed" "$tmp/changed"
convert "$tmp/changed/48x48.png" -fill '#ff0000ff' -draw 'point 24,24' -strip \
  -define png:exclude-chunks=date,time "PNG32:$tmp/changed/48x48.png"
# The ICO's images, smallest first.
mkdir "$tmp/ico"
icotool --extract --output="$tmp/ico" "$tests/../icons/icon.ico"
images=("$tmp"/ico/*.png)
[ ${#images[@]} -eq 6 ] || { echo "FAIL: icotool found ${#images[@]} images in icon.ico, not 6" >&2; exit 1; }
sorted=$(for image in "${images[@]}"; do echo "$(identify -format %w "$image") $image"; done | sort -n | cut -d' ' -f2-)
mapfile -t images <<<"$sorted"

# The same pixels with the 256-pixel image stored as a bitmap, as
# ImageMagick's updated ICO writer stores it.
cp -r "$tmp/recompressed" "$tmp/bitmap"
icotool --create --bit-depth=32 --output="$tmp/bitmap/icon.ico" "${images[@]}"
status=0
bash "$tests/icons_reproducible_test.sh" "$tmp/bitmap" 2>"$tmp/report" || status=$?
[ "$status" -ne 0 ] || { echo "FAIL: an ICO with its 256-pixel image as a bitmap passed" >&2; exit 1; }
grep -q 'icons/icon.ico is not laid out as make_icons.sh makes it' "$tmp/report" || {
  cat "$tmp/report"
  echo "FAIL: the ICO's changed layout was not named" >&2
  exit 1
}

# The ICO again, as make_icons.sh assembles it, with one pixel of the
# 32-pixel image changed.
convert "${images[2]}" -fill '#00ff00ff' -draw 'point 1,1' -strip "PNG32:${images[2]}"
bash "$tests/../assemble_ico.sh" "$tmp/changed/icon.ico" "${images[@]}"
status=0
bash "$tests/icons_reproducible_test.sh" "$tmp/changed" 2>"$tmp/report" || status=$?
cat "$tmp/report"
[ "$status" -ne 0 ] || { echo "FAIL: icons with changed pixels passed" >&2; exit 1; }
grep -q 'icons/48x48.png: 1 pixels differ' "$tmp/report" || { echo "FAIL: the changed 48x48.png was not named" >&2; exit 1; }
grep -q 'icons/icon.ico image 2: 1 pixels differ' "$tmp/report" || { echo "FAIL: the changed ICO image was not named" >&2; exit 1; }
echo "recompressed icons pass; a pixel changed in a PNG and in the ICO fails, naming both; a bitmap for the ICO's PNG fails"
