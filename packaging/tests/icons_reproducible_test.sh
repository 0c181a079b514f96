#!/usr/bin/env bash
# Runs the icon script into a temporary directory and checks that it gives the
# committed icon files byte for byte: the files in the repository come from the
# drawing as it is now, and the script leaves nothing varying in them.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

bash "$here/make_icons.sh" "$tmp" >/dev/null
status=0
for made in "$tmp"/*; do
  name=$(basename "$made")
  if ! cmp -s "$made" "$here/icons/$name"; then
    echo "FAIL: icons/$name differs from what make_icons.sh makes of icons/icon.svg;" \
      "run bash packaging/make_icons.sh and commit the result" >&2
    status=1
  fi
done
[ "$status" -eq 0 ] && echo "make_icons.sh reproduced all $(ls "$tmp" | wc -l) icon files byte for byte"
exit "$status"
