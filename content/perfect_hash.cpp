// Index computation and the generator's search. The search follows the usual
// hash-and-displace scheme: about five keys per displacement pair, buckets
// placed largest first, each trying (d1, d2) pairs in a fixed order, and a
// fresh hash key from a fixed seed sequence whenever a bucket cannot be placed.
#include "content/perfect_hash.hpp"

#include <algorithm>
#include <numeric>
#include <set>

#include "content/siphash.hpp"

namespace lexivane::content {
namespace {

// The average bucket size. A higher value stores fewer pairs but makes each bucket harder to
// place.
constexpr std::size_t kKeysPerPair = 5;
constexpr std::uint64_t kSeed = 0x4c65786976616e65ULL;  // "Lexivane"
// Bounds the search, so that a key set that cannot be placed ends in an empty result.
constexpr int kMaxKeyAttempts = 1 << 16;

// splitmix64: a fixed, well-spread sequence of candidate hash keys.
std::uint64_t next_key(std::uint64_t& state) noexcept {
  // The state is advanced through the reference, so each attempt gets the next key of the
  // sequence.
  std::uint64_t z = (state += 0x9e3779b97f4a7c15ULL);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
  return z ^ (z >> 31);
}

// Needs at least one hash and one pair. slot_order is an output that holds a complete placement
// only on success; a failed try can leave it partly filled, and the next one resets it.
std::optional<std::vector<Displacement>> try_displace(const std::vector<PathHash>& hashes,
                                                      std::size_t pair_count,
                                                      std::vector<std::size_t>& slot_order) {
  const std::size_t n = hashes.size();
  std::vector<std::vector<std::size_t>> buckets(pair_count);
  // Must group by the same remainder that slot_of uses to pick a pair.
  for (std::size_t i = 0; i < n; ++i) buckets[hashes[i].g % pair_count].push_back(i);

  std::vector<std::size_t> bucket_order(pair_count);
  std::iota(bucket_order.begin(), bucket_order.end(), std::size_t{0});
  // Large buckets need several free slots at once, so they go first. The stable sort fixes the
  // order of equal sizes, which keeps the generated index repeatable.
  std::stable_sort(bucket_order.begin(), bucket_order.end(), [&](std::size_t a, std::size_t b) {
    return buckets[a].size() > buckets[b].size();
  });

  std::vector<Displacement> displacements(pair_count, Displacement{0, 0});
  std::vector<bool> taken(n, false);
  std::vector<std::size_t> placed;
  slot_order.assign(n, 0);
  const auto slot_count32 = static_cast<std::uint32_t>(n);

  for (const std::size_t b : bucket_order) {
    const auto& bucket = buckets[b];
    // The order is by falling size, so all later buckets are empty too and keep the pair {0, 0}.
    if (bucket.empty()) break;
    bool done = false;
    for (std::uint32_t d1 = 0; d1 < slot_count32 && !done; ++d1) {
      for (std::uint32_t d2 = 0; d2 < slot_count32 && !done; ++d2) {
        placed.clear();
        for (const std::size_t k : bucket) {
          // Must stay the same formula as in slot_of, wrapping at 32 bits before the remainder.
          // With f1 = 7, f2 = 3, d1 = 2, d2 = 1 and 10 slots it gives 18, so slot 8.
          const std::uint32_t mixed = hashes[k].f2 + d2 + hashes[k].f1 * d1;
          const std::size_t slot = mixed % slot_count32;
          if (taken[slot]) break;
          // Marking at once also catches two keys of this bucket falling on the same slot.
          taken[slot] = true;
          placed.push_back(slot);
        }
        if (placed.size() == bucket.size()) {
          displacements[b] = Displacement{d1, d2};
          for (std::size_t j = 0; j < bucket.size(); ++j) slot_order[placed[j]] = bucket[j];
          done = true;
        } else {
          // Frees only what this try marked; slots of earlier buckets stay taken.
          for (const std::size_t slot : placed) taken[slot] = false;
        }
      }
    }
    if (!done) return std::nullopt;
  }
  return displacements;
}

}  // namespace

PathHash hash_path(std::uint64_t key, std::string_view path) noexcept {
  const auto words = siphash13_128(
      SipKey{0, key}, std::span(reinterpret_cast<const std::uint8_t*>(path.data()), path.size()));
  return PathHash{static_cast<std::uint32_t>(words[0] >> 32), static_cast<std::uint32_t>(words[0]),
                  static_cast<std::uint32_t>(words[1])};
}

std::size_t slot_of(const PathHash& hash, std::span<const Displacement> displacements,
                    std::size_t slot_count) noexcept {
  // Both sizes must be non-zero, or the remainders divide by zero; candidate_slot checks this
  // first.
  const Displacement& d = displacements[hash.g % displacements.size()];
  const std::uint32_t mixed = hash.f2 + d.d2 + hash.f1 * d.d1;
  return mixed % slot_count;
}

std::optional<std::size_t> candidate_slot(const PerfectHashIndex& index, std::size_t slot_count,
                                          std::string_view path) noexcept {
  if (index.displacements.empty() || slot_count == 0) return std::nullopt;
  // An unknown path gets a slot as well, so the caller must compare the path stored there.
  return slot_of(hash_path(index.key, path), index.displacements, slot_count);
}

std::optional<GeneratedIndex> generate_index(std::span<const std::string_view> keys) {
  // Equal keys hash alike under every hash key, so they would use up all attempts without success.
  if (std::set<std::string_view>(keys.begin(), keys.end()).size() != keys.size()) {
    return std::nullopt;
  }
  GeneratedIndex index;
  if (keys.empty()) return index;

  // Rounds up, so 11 keys get 3 pairs and even one key gets a pair.
  const std::size_t pair_count = (keys.size() + kKeysPerPair - 1) / kKeysPerPair;
  std::uint64_t state = kSeed;
  std::vector<PathHash> hashes(keys.size());
  for (int attempt = 0; attempt < kMaxKeyAttempts; ++attempt) {
    index.key = next_key(state);
    for (std::size_t i = 0; i < keys.size(); ++i) hashes[i] = hash_path(index.key, keys[i]);
    if (auto displacements = try_displace(hashes, pair_count, index.slot_order)) {
      index.displacements = std::move(*displacements);
      return index;
    }
  }
  return std::nullopt;
}

}  // namespace lexivane::content
