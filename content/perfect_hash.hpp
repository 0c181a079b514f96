// The hash-and-displace perfect-hash index shared by the table generator and
// the run-time lookup, so that the two cannot disagree about where a path
// lives. A path hashes (SipHash-1-3-128, key 0 and K) into g, f1 and f2; g
// picks a displacement pair (d1, d2) and the slot is (f2 + d2 + f1*d1) mod
// 2^32 mod N.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "content/asset_table.hpp"

namespace lexivane::content {

struct PathHash {
  std::uint32_t g;
  std::uint32_t f1;
  std::uint32_t f2;
};

PathHash hash_path(std::uint64_t key, std::string_view path) noexcept;

// The slot of `hash` in a map of `slot_count` entries; needs at least one
// displacement pair and one slot.
std::size_t slot_of(const PathHash& hash, std::span<const Displacement> displacements,
                    std::size_t slot_count) noexcept;

// The only slot where `path` can be, or nothing for an empty map.
std::optional<std::size_t> candidate_slot(const PerfectHashIndex& index, std::size_t slot_count,
                                          std::string_view path) noexcept;

struct GeneratedIndex {
  std::uint64_t key = 0;
  std::vector<Displacement> displacements;
  std::vector<std::size_t> slot_order;  // slot_order[slot] = position of the key in the input
};

// Searches a key and displacements placing every key in its own slot. The
// search is deterministic: the same keys in the same order give the same
// index. Gives nothing for duplicate keys, or when no hash key within the
// search limit separates them (not seen with distinct paths).
std::optional<GeneratedIndex> generate_index(std::span<const std::string_view> keys);

}  // namespace lexivane::content
