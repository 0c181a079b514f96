// SipHash in its 128-bit output form, with the round counts as parameters.
// The asset table's index hashes paths with SipHash-1-3; the 2-4 form exists
// so that the same code can be checked against the published vectors of both.
#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace lexivane::content {

struct SipKey {
  std::uint64_t k0;
  std::uint64_t k1;
};

// The two 64-bit output words, in output order (word 0 is the first 8 bytes
// of the little-endian digest).
using SipHash128 = std::array<std::uint64_t, 2>;

template <int CompressionRounds, int FinalizationRounds>
SipHash128 siphash128(SipKey key, std::span<const std::uint8_t> message) noexcept;

extern template SipHash128 siphash128<1, 3>(SipKey, std::span<const std::uint8_t>) noexcept;
extern template SipHash128 siphash128<2, 4>(SipKey, std::span<const std::uint8_t>) noexcept;

inline SipHash128 siphash13_128(SipKey key, std::span<const std::uint8_t> message) noexcept {
  return siphash128<1, 3>(key, message);
}

}  // namespace lexivane::content
