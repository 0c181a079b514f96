// SipHash-c-d with 128-bit output, after the reference description by
// Aumasson and Bernstein: little-endian words, the final block carrying the
// message length in its top byte, 0xee/0xdd as the 128-bit form's markers.
#include "content/siphash.hpp"

#include <bit>
#include <cstring>

namespace lexivane::content {
namespace {

// Absorbs a message in 64-bit words into a four-word state seeded from the key, then folds that
// state into two output words. siphash128 XORs each message word into v3, runs the compression
// rounds and XORs the same word into v0. The finalization rounds run twice on one State, so the
// second output word builds on the state that gave the first. Each call has its own State.
struct State {
  std::uint64_t v0, v1, v2, v3;

  void round() noexcept {
    v0 += v1;
    v1 = std::rotl(v1, 13);
    v1 ^= v0;
    v0 = std::rotl(v0, 32);
    v2 += v3;
    v3 = std::rotl(v3, 16);
    v3 ^= v2;
    v0 += v3;
    v3 = std::rotl(v3, 21);
    v3 ^= v0;
    v2 += v1;
    v1 = std::rotl(v1, 17);
    v1 ^= v2;
    v2 = std::rotl(v2, 32);
  }

  template <int Rounds>
  void rounds() noexcept {
    for (int i = 0; i < Rounds; ++i) round();
  }
};

std::uint64_t load_le64(const std::uint8_t* p) noexcept {
  std::uint64_t word = 0;
  // Going from p[7] down leaves p[0] in the lowest byte, whatever the host's byte order or the
  // alignment of p.
  for (int i = 7; i >= 0; --i) word = (word << 8) | p[i];
  return word;
}

}  // namespace

template <int CompressionRounds, int FinalizationRounds>
SipHash128 siphash128(SipKey key, std::span<const std::uint8_t> message) noexcept {
  State s{key.k0 ^ 0x736f6d6570736575ULL, key.k1 ^ 0x646f72616e646f6dULL,
          key.k0 ^ 0x6c7967656e657261ULL, key.k1 ^ 0x7465646279746573ULL};
  s.v1 ^= 0xee;

  const std::size_t length = message.size();
  const std::size_t whole = length - length % 8;
  for (std::size_t i = 0; i < whole; i += 8) {
    const std::uint64_t m = load_le64(message.data() + i);
    s.v3 ^= m;
    s.rounds<CompressionRounds>();
    s.v0 ^= m;
  }

  std::uint8_t tail[8] = {};
  // At most 7 bytes remain (13 bytes give whole = 8 and 5 left), so tail[7] stays free for the
  // length. The test keeps an empty span's possibly null pointer out of memcpy.
  if (length > whole) std::memcpy(tail, message.data() + whole, length - whole);
  // The cast keeps the length modulo 256: 300 is stored as 44.
  tail[7] = static_cast<std::uint8_t>(length);
  const std::uint64_t last = load_le64(tail);
  s.v3 ^= last;
  s.rounds<CompressionRounds>();
  s.v0 ^= last;

  s.v2 ^= 0xee;
  s.rounds<FinalizationRounds>();
  const std::uint64_t word0 = s.v0 ^ s.v1 ^ s.v2 ^ s.v3;
  s.v1 ^= 0xdd;
  s.rounds<FinalizationRounds>();
  const std::uint64_t word1 = s.v0 ^ s.v1 ^ s.v2 ^ s.v3;
  return {word0, word1};
}

template SipHash128 siphash128<1, 3>(SipKey, std::span<const std::uint8_t>) noexcept;
template SipHash128 siphash128<2, 4>(SipKey, std::span<const std::uint8_t>) noexcept;

}  // namespace lexivane::content
