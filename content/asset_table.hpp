// The compiled-in table of the page's files: each file's path and its bytes as
// one Brotli stream, found through a hash-and-displace perfect-hash index.
// The table is constant data generated at build time; nothing here allocates
// except `read`, which hands the caller a fresh decoded buffer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace lexivane::content {

enum class HashKind { script, style };

// A content-security hash source: "'sha256-" + Base64(SHA-256(file)) + "'".
struct HashSource {
  HashKind kind;
  std::string_view text;
};

struct AssetEntry {
  std::string_view path;               // "/" + path below the output directory
  std::span<const std::uint8_t> data;  // one Brotli stream, never empty
  std::size_t size;                    // the decoded file's length; `read` checks it
};

struct Displacement {
  std::uint32_t d1;
  std::uint32_t d2;
};

// Entries in slot order, the index key and its displacement pairs.
struct PerfectHashIndex {
  std::uint64_t key = 0;
  std::span<const Displacement> displacements;
};

struct PageHashes {
  std::string_view page;
  std::span<const HashSource> sources;
};

class AssetTable {
 public:
  constexpr AssetTable(std::span<const AssetEntry> entries, PerfectHashIndex index,
                       std::span<const HashSource> script_hashes,
                       std::span<const PageHashes> page_entries, PerfectHashIndex page_index)
      : entries_(entries),
        index_(index),
        script_hashes_(script_hashes),
        page_entries_(page_entries),
        page_index_(page_index) {}

  // The stored (compressed) bytes of `path`, or nothing. Constant time, no allocation.
  std::optional<std::span<const std::uint8_t>> lookup(std::string_view path) const noexcept;

  // The decoded file, or nothing when `path` is not a key or its stream does not decode.
  std::optional<std::vector<std::uint8_t>> read(std::string_view path) const;

  // The script hash list followed by the page's own list (if it has one).
  std::vector<HashSource> hash_sources(std::string_view page_path) const;

  std::span<const AssetEntry> entries() const noexcept { return entries_; }

 private:
  std::span<const AssetEntry> entries_;
  PerfectHashIndex index_;
  std::span<const HashSource> script_hashes_;
  std::span<const PageHashes> page_entries_;
  PerfectHashIndex page_index_;
};

// The table generated from the page build's output directory; defined by the
// generated source that the target `lexivane_embedded_assets` compiles.
const AssetTable& embedded_asset_table();

}  // namespace lexivane::content
