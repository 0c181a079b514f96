// The icon files of the package against the configuration: every file the
// packaging settings name is in the repository at its size, and the 32-pixel
// icon rendered from the drawing shows the same picture as the window icon
// drawn in code.
#include <gdk-pixbuf/gdk-pixbuf.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "config/app_context.hpp"
#include "config/window_icon.hpp"

namespace {

namespace fs = std::filesystem;
using lexivane::config::WindowIcon;

const fs::path kPackagingDir = LEXIVANE_PACKAGING_DIR;

struct PixbufDeleter {
  void operator()(GdkPixbuf* p) const { g_object_unref(p); }
};
using Pixbuf = std::unique_ptr<GdkPixbuf, PixbufDeleter>;

Pixbuf load(const fs::path& path) {
  GError* error = nullptr;
  Pixbuf pixbuf(gdk_pixbuf_new_from_file(path.c_str(), &error));
  if (!pixbuf) {
    ADD_FAILURE() << path << ": " << (error != nullptr ? error->message : "cannot be read");
    g_clear_error(&error);
  }
  return pixbuf;
}

TEST(IconFiles, EveryFileThePackagingSettingsNameExists) {
  const auto context = lexivane::config::build_app_context();
  const auto& files = context.shell_config.packaging.icon_files;
  ASSERT_EQ(files.size(), 5u);
  for (const fs::path& file : files) {
    EXPECT_TRUE(fs::is_regular_file(kPackagingDir / file)) << kPackagingDir / file;
  }
}

TEST(IconFiles, PngSizesMatchTheirNames) {
  const struct {
    const char* file;
    int size;
  } cases[] = {{"icons/32x32.png", 32},
               {"icons/48x48.png", 48},
               {"icons/64x64.png", 64},
               {"icons/128x128.png", 128},
               {"icons/128x128@2x.png", 256}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const Pixbuf pixbuf = load(kPackagingDir / c.file);
    ASSERT_TRUE(pixbuf);
    EXPECT_EQ(gdk_pixbuf_get_width(pixbuf.get()), c.size);
    EXPECT_EQ(gdk_pixbuf_get_height(pixbuf.get()), c.size);
    EXPECT_TRUE(gdk_pixbuf_get_has_alpha(pixbuf.get()));
  }
}

// Both pictures are anti-aliased, by different samplers, so edge pixels differ
// a little. Colours are compared premultiplied, so that the colour of a fully
// transparent pixel does not count.
TEST(IconFiles, RenderedIconShowsTheWindowIconPicture) {
  const WindowIcon drawn = lexivane::config::draw_window_icon();
  const Pixbuf file = load(kPackagingDir / "icons/32x32.png");
  ASSERT_TRUE(file);
  ASSERT_EQ(gdk_pixbuf_get_width(file.get()), static_cast<int>(drawn.width));
  ASSERT_EQ(gdk_pixbuf_get_height(file.get()), static_cast<int>(drawn.height));
  ASSERT_EQ(gdk_pixbuf_get_n_channels(file.get()), 4);

  const guchar* pixels = gdk_pixbuf_read_pixels(file.get());
  const int stride = gdk_pixbuf_get_rowstride(file.get());
  int max_diff = 0;
  double sum_diff = 0;
  for (std::uint32_t y = 0; y < drawn.height; ++y) {
    for (std::uint32_t x = 0; x < drawn.width; ++x) {
      const std::uint8_t* a = &drawn.rgba[(y * drawn.width + x) * 4];
      const guchar* b = pixels + y * stride + x * 4;
      for (int c = 0; c < 4; ++c) {
        const double pa = c == 3 ? a[3] : a[c] * a[3] / 255.0;
        const double pb = c == 3 ? b[3] : b[c] * b[3] / 255.0;
        const int diff = static_cast<int>(std::lround(std::abs(pa - pb)));
        max_diff = std::max(max_diff, diff);
        sum_diff += diff;
      }
    }
  }
  const double mean_diff = sum_diff / (drawn.width * drawn.height * 4);
  EXPECT_LE(max_diff, 64) << "a pixel differs by more than anti-aliasing would";
  EXPECT_LE(mean_diff, 2.0);
  std::printf("per-channel difference: max %d, mean %.2f\n", max_diff, mean_diff);
}

}  // namespace
