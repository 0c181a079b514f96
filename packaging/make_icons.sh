#!/usr/bin/env bash
# Makes every icon file of the package from the one drawing icons/icon.svg:
# the PNGs for the desktop's icon theme (32, 48, 64, 128 and 256 pixels, the
# 256 one named 128x128@2x.png), icon.icns and icon.ico. Uses Debian's
# rsvg-convert (librsvg2-bin), png2icns (icnsutils) and icotool (icoutils).
# The output carries no time stamp or other varying metadata, so running the
# script again gives byte-identical files.
# Usage: make_icons.sh [OUTPUT_DIR]   (default: the icons directory beside it)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source_svg=$here/icons/icon.svg
out=${1:-$here/icons}

for tool in rsvg-convert png2icns icotool; do
  command -v "$tool" >/dev/null || {
    echo "make_icons: $tool is missing (apt-get install librsvg2-bin icnsutils icoutils)" >&2
    exit 1
  }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

render() {  # render SIZE: the drawing as a SIZE × SIZE PNG in the work directory
  rsvg-convert --width "$1" --height "$1" --keep-aspect-ratio "$source_svg" -o "$work/$1.png"
}
for size in 16 24 32 48 64 128 256 512; do render "$size"; done

mkdir -p "$work/out"
cp "$work/32.png" "$work/out/32x32.png"
cp "$work/48.png" "$work/out/48x48.png"
cp "$work/64.png" "$work/out/64x64.png"
cp "$work/128.png" "$work/out/128x128.png"
cp "$work/256.png" "$work/out/128x128@2x.png"

# png2icns picks each image's slot from its size.
png2icns "$work/out/icon.icns" "$work/16.png" "$work/32.png" "$work/48.png" \
  "$work/128.png" "$work/256.png" "$work/512.png" >/dev/null

bash "$here/assemble_ico.sh" "$work/out/icon.ico" \
  "$work/16.png" "$work/24.png" "$work/32.png" "$work/48.png" "$work/64.png" "$work/256.png"

# Replace the outputs only once all of them were made.
mkdir -p "$out"
for f in "$work"/out/*; do
  cp "$f" "$out/.$(basename "$f").tmp"
  mv "$out/.$(basename "$f").tmp" "$out/$(basename "$f")"
done
echo "make_icons: wrote $(cd "$work/out" && ls | tr '\n' ' ')to $out"
