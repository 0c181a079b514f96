// The default window icon: 32 × 32 RGBA pixels drawn by code, so that no image
// file has to be carried or decoded.
#pragma once

#include <array>
#include <cstdint>

namespace lexivane::config {

struct WindowIcon {
  static constexpr std::uint32_t kSize = 32;

  std::array<std::uint8_t, kSize * kSize * 4> rgba{};  // red, green, blue, alpha; rows top down
  std::uint32_t width = kSize;
  std::uint32_t height = kSize;
};

// A dark navy square with softly rounded corners, a white diamond emblem at its
// left and the white letters "Lx" at its right; edges are anti-aliased.
WindowIcon draw_window_icon();

}  // namespace lexivane::config
