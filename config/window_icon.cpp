// Drawing of the default window icon. Each pixel is sampled 4 × 4 times against
// simple shapes in pixel coordinates; the square's coverage is the alpha and the
// white shapes' coverage blends navy towards white. Colours are straight
// (not premultiplied) as the shell hands them to the toolkit.
#include "config/window_icon.hpp"

#include <algorithm>
#include <cmath>

namespace lexivane::config {
namespace {

constexpr double kNavy[3] = {1, 26, 59};
constexpr int kSamples = 4;

// The square [1, 31] × [1, 31] with corners of radius 6.
bool in_square(double x, double y) {
  constexpr double lo = 1, hi = 31, r = 6;
  const double cx = std::clamp(x, lo + r, hi - r);
  const double cy = std::clamp(y, lo + r, hi - r);
  if (x < lo || x > hi || y < lo || y > hi) return false;
  return std::hypot(x - cx, y - cy) <= r;
}

double distance_to_segment(double px, double py, double ax, double ay, double bx, double by) {
  const double dx = bx - ax, dy = by - ay;
  const double t = std::clamp(((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
  return std::hypot(px - (ax + t * dx), py - (ay + t * dy));
}

bool in_emblem(double x, double y) { return std::abs(x - 8.0) + std::abs(y - 16.0) <= 5.0; }

bool in_lettering(double x, double y) {
  const bool l_stem = x >= 15 && x <= 17 && y >= 10 && y <= 22;
  const bool l_foot = x >= 15 && x <= 21 && y >= 20 && y <= 22;
  const bool x_strokes = distance_to_segment(x, y, 22.5, 14.5, 28, 21.5) <= 0.95 ||
                         distance_to_segment(x, y, 28, 14.5, 22.5, 21.5) <= 0.95;
  return l_stem || l_foot || x_strokes;
}

std::uint8_t to_byte(double v) { return static_cast<std::uint8_t>(std::lround(v)); }

}  // namespace

WindowIcon draw_window_icon() {
  WindowIcon icon;
  for (std::uint32_t row = 0; row < WindowIcon::kSize; ++row) {
    for (std::uint32_t col = 0; col < WindowIcon::kSize; ++col) {
      int square = 0, white = 0;
      for (int sy = 0; sy < kSamples; ++sy) {
        for (int sx = 0; sx < kSamples; ++sx) {
          const double x = col + (sx + 0.5) / kSamples;
          const double y = row + (sy + 0.5) / kSamples;
          if (!in_square(x, y)) continue;
          ++square;
          if (in_emblem(x, y) || in_lettering(x, y)) ++white;
        }
      }
      auto* pixel = &icon.rgba[(row * WindowIcon::kSize + col) * 4];
      const double w = square == 0 ? 0.0 : static_cast<double>(white) / square;
      for (int c = 0; c < 3; ++c) pixel[c] = to_byte(kNavy[c] + (255 - kNavy[c]) * w);
      pixel[3] = to_byte(255.0 * square / (kSamples * kSamples));
    }
  }
  return icon;
}

}  // namespace lexivane::config
