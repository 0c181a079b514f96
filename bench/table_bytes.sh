# Sourced by the benchmarks that report what a file adds to the executable.
# They set $asset_gen (lexivane_asset_gen) and $out, a directory for scratch
# copies (gen/ and without/ below it).

# table_bytes DIR: the bytes the generator packs for the page build DIR: its
# Brotli streams, which the executable carries as they are (the index adds a
# row per file).
table_bytes() {
  rm -rf "$out/gen" && mkdir -p "$out/gen"
  "$asset_gen" "$1" "$out/gen/table" embedded_asset_table
  cat "$out/gen"/table.*.bin | wc -c
}

# added_bytes DIR FILE: the bytes FILE of the page build DIR adds, against a
# copy of the build without it.
added_bytes() {
  local with
  with=$(table_bytes "$1")
  rm -rf "$out/without" && cp -r "$1" "$out/without" && rm "$out/without/$2"
  echo $((with - $(table_bytes "$out/without")))
}
