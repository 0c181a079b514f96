#!/bin/bash
# The generator as the build runs it: two runs over the same directory give
# byte-identical files, and each kind of bad input fails whole, with
# "path: reason" on standard error, a non-zero exit and no output file.
# Usage: asset_gen_test.sh GENERATOR SITE WORK_DIR
set -u
generator=$1 site=$2 work=$3
function=lexivane::content::testing::fixture_asset_table
failures=0

fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

rm -rf "$work" && mkdir -p "$work" || exit 1

# Reproducible: the same input gives the same bytes, also from a copy of the
# directory whose entries were created in another order.
"$generator" "$site" "$work/table" "$function" || fail "generation over the fixture site"
mkdir "$work/first" && cp "$work"/table.* "$work/first/"
outputs=$(cd "$work/first" && ls)
"$generator" "$site" "$work/table" "$function" || fail "second generation"
[ "$(cd "$work" && ls table.*)" = "$outputs" ] || fail "second run wrote other files: $(cd "$work" && ls table.*)"
for f in $outputs; do
  cmp -s "$work/first/$f" "$work/$f" || fail "second run changed $f"
done
mkdir "$work/copy"
(cd "$site" && find . -type f | sort -r | while read -r f; do
  mkdir -p "$work/copy/$(dirname "$f")" && cp "$f" "$work/copy/$f"; done)
"$generator" "$work/copy" "$work/table" "$function" || fail "generation over the copy"
for f in $outputs; do
  [ "$f" = table.S ] || cmp -s "$work/first/$f" "$work/$f" || fail "a copy of the site changed $f"
done

# The three outputs belong together: the blob is named by the first 16 hex
# digits of its SHA-256, the assembler file pulls in that blob and defines the
# symbol the source uses, and that symbol carries the same hash. So a source
# left from another run (as a failure between two renames would leave it)
# names a symbol the assembler file does not define, and cannot link.
symbols() { sed -n 's/^extern "C" const std::uint8_t \([A-Za-z0-9_]*\)\[.*/\1/p' "$1"; }
defined() { sed -n 's/^  \.globl \(.*\)/\1/p' "$1"; }
blobs=("$work"/table.*.bin)
[ "${#blobs[@]}" -eq 1 ] || fail "expected one blob, found ${blobs[*]}"
hash=$(sha256sum "${blobs[0]}" | cut -c1-16)
[ "${blobs[0]}" = "$work/table.$hash.bin" ] || fail "blob ${blobs[0]} is not named by its hash $hash"
grep -qF ".incbin \"$work/table.$hash.bin\"" "$work/table.S" || fail "table.S does not pull in table.$hash.bin"
[ "$(symbols "$work/table.cpp")" = "$(defined "$work/table.S")" ] || fail "table.cpp and table.S name other symbols"
[[ "$(symbols "$work/table.cpp")" == *"_$hash" ]] || fail "the symbol does not carry the blob's hash"
# Another site into the same prefix: a new pair, the old blob gone, and the
# old source's symbol is not the new assembler file's.
mkdir -p "$work/other" && printf 'other' >"$work/other/index.html"
"$generator" "$work/other" "$work/table" "$function" || fail "generation over another site"
[ ! -e "${blobs[0]}" ] || fail "the earlier blob was left"
[ "$(ls "$work"/table.*.bin | wc -l)" -eq 1 ] || fail "more than one blob: $(ls "$work"/table.*.bin)"
[ "$(symbols "$work/first/table.cpp")" != "$(defined "$work/table.S")" ] ||
  fail "a source of the earlier run matches the new assembler file"

# Symbolic links and other non-regular files are not packed.
mkdir -p "$work/special/sub"
printf 'a' > "$work/special/sub/a.txt"
ln -s sub/a.txt "$work/special/link.txt"
ln -s sub "$work/special/linkdir"
mkfifo "$work/special/pipe"
"$generator" "$work/special" "$work/special_table" "$function" || fail "generation with special files"
grep -q '"/sub/a.txt"' "$work/special_table.cpp" || fail "regular file missing"
if grep -q -e link -e pipe "$work/special_table.cpp"; then fail "a link or pipe was packed"; fi

# Bad input: directory, expected message.
mkdir -p "$work/empty" "$work/bad_name"
printf 'x' > "$work/bad_name/$(printf 'bad\xff')"
cases=(
  "$work/missing|$work/missing: no such directory"
  "$work/empty|$work/empty: no files to pack"
  "$work/bad_name|$work/bad_name/$(printf 'bad\xff'): file name is not valid UTF-8"
  "$work/empty/|$work/empty/: no files to pack"
)
as_user=()
if [ "$(id -u)" -ne 0 ]; then
  mkdir -p "$work/unreadable" && printf 'x' > "$work/unreadable/secret.txt" && chmod 000 "$work/unreadable/secret.txt"
  cases+=("$work/unreadable|$work/unreadable/secret.txt: Permission denied")
elif command -v setpriv > /dev/null && setpriv --reuid=65534 --regid=65534 --clear-groups test -x "$generator"; then
  # Root reads any file: drop to an unprivileged user for this case.
  mkdir -p "$work/unreadable" && printf 'x' > "$work/unreadable/secret.txt" && chmod 000 "$work/unreadable/secret.txt"
  chmod 777 "$work"
  as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups)
  cases+=("$work/unreadable|$work/unreadable/secret.txt: Permission denied")
else
  echo "note: unreadable-file case not run (root without setpriv, or generator not reachable)"
fi

for row in "${cases[@]}"; do
  dir=${row%%|*} expected=${row#*|}
  prefix="$work/out_$(basename "$dir")"
  runner=()
  [ "$(basename "$dir")" = unreadable ] && runner=("${as_user[@]}")
  "${runner[@]}" "$generator" "$dir" "$prefix" "$function" 2> "$work/stderr"
  status=$?
  [ "$status" -ne 0 ] || fail "$dir: exit status 0"
  [ "$(cat "$work/stderr")" = "$expected" ] || fail "$dir: message '$(cat "$work/stderr")', expected '$expected'"
  if compgen -G "$prefix*" > /dev/null; then fail "$dir: left output $(echo "$prefix"*)"; fi
done

# A name that is not a C++ function fails before anything is written.
"$generator" "$site" "$work/out_name" "not a name" 2> "$work/stderr" && fail "bad function name accepted"
[ "$(cat "$work/stderr")" = "not a name: not a qualified C++ function name" ] || fail "bad function name message"
if compgen -G "$work/out_name*" > /dev/null; then fail "bad function name left output"; fi

[ "$failures" -eq 0 ] && echo "all generator checks passed"
exit $((failures > 0))
