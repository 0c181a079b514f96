#!/usr/bin/env bash
# Assembles an ICO file from square PNGs, naming each entry's encoding rather
# than leaving it to an image library's defaults (ImageMagick's security
# updates have changed which sizes it stores as PNG): every image below 256
# pixels becomes a 32-bit bitmap with alpha, the 256-pixel one is stored as
# its PNG stream unchanged. Uses icotool (icoutils).
# Usage: assemble_ico.sh OUTPUT.ico IMAGE.png...
set -euo pipefail
[ $# -ge 2 ] || { echo "usage: assemble_ico.sh OUTPUT.ico IMAGE.png..." >&2; exit 2; }
command -v icotool >/dev/null || {
  echo "assemble_ico: icotool is missing (apt-get install icoutils)" >&2
  exit 1
}
out=$1
shift
args=()
for png in "$@"; do
  size=$(python3 -c 'import struct,sys; d=open(sys.argv[1],"rb").read(24); print(struct.unpack(">I",d[16:20])[0] if d[:8]==b"\x89PNG\r\n\x1a\n" else "")' "$png")
  case $size in
    "") echo "assemble_ico: $png is not a PNG file" >&2; exit 1 ;;
    256) args+=("--raw=$png") ;;
    *) args+=("$png") ;;
  esac
done
icotool --create --bit-depth=32 --output="$out" "${args[@]}"
