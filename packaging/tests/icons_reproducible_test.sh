#!/usr/bin/env bash
# Runs the icon script into a temporary directory and checks that it gives the
# committed icon files: the files in the repository come from the drawing as
# it is now, and the script leaves nothing varying in them. What is compared
# is what the script decides, not the bytes the tools happen to write (a new
# zlib, librsvg or ImageMagick compresses differently): every image's decoded
# pixels, and each file's structure as icon_structure.py prints it (sizes,
# bit depths, the images of the ICO and ICNS containers, no time stamps).
# Usage: icons_reproducible_test.sh [ICONS_DIR]   (default: packaging/icons)
set -euo pipefail
# The images are small: ImageMagick's threads only wait for each other, and on
# a busy machine they made the test three times slower.
export MAGICK_THREAD_LIMIT=${MAGICK_THREAD_LIMIT:-1}
here=$(cd "$(dirname "$0")/.." && pwd)
committed=${1:-$here/icons}
structure=$here/tests/icon_structure.py
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

bash "$here/make_icons.sh" "$tmp/made" >/dev/null
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

# same_pixels A B NAME: the two images' pixels, alpha included, are equal.
same_pixels() {
  local differing
  differing=$(compare -metric AE "$1" "$2" null: 2>&1) || true
  [ "$differing" = 0 ] || fail "$3: $differing pixels differ from what make_icons.sh draws"
}

images=0
for made in "$tmp"/made/*; do
  name=$(basename "$made")
  kept=$committed/$name
  [ -f "$kept" ] || { fail "icons/$name is not committed"; continue; }
  made_structure=$(python3 "$structure" "$made")
  if [ "$(python3 "$structure" "$kept")" != "$made_structure" ]; then
    fail "icons/$name is not laid out as make_icons.sh makes it:"$'\n'"$(diff <(python3 "$structure" "$kept") <(echo "$made_structure") || true)"
    continue
  fi
  if grep -q '^ *metadata chunk' <<<"$made_structure"; then
    fail "make_icons.sh leaves metadata in $name: $(grep 'metadata chunk' <<<"$made_structure" | tr -s ' ' | tr '\n' ';')"
  fi
  case $name in
    *.png)
      same_pixels "$made" "$kept" "icons/$name"
      images=$((images + 1))
      ;;
    *.ico)
      count=$(identify "$made" | wc -l)
      for ((i = 0; i < count; i++)); do
        same_pixels "$made[$i]" "$kept[$i]" "icons/$name image $i"
        images=$((images + 1))
      done
      ;;
    *.icns)
      mkdir -p "$tmp/icns/made" "$tmp/icns/kept"
      icns2png -x -o "$tmp/icns/made" "$made" >/dev/null
      icns2png -x -o "$tmp/icns/kept" "$kept" >/dev/null
      for image in "$tmp"/icns/made/*.png; do
        same_pixels "$image" "$tmp/icns/kept/$(basename "$image")" "icons/$name $(basename "$image" .png)"
        images=$((images + 1))
      done
      ;;
    *) fail "make_icons.sh made $name, which this test does not know how to compare" ;;
  esac
done

if [ "$failures" -ne 0 ]; then
  echo "run bash packaging/make_icons.sh and commit the result" >&2
  exit 1
fi
echo "make_icons.sh reproduced all $(ls "$tmp/made" | wc -l) icon files ($images images) pixel for pixel"
