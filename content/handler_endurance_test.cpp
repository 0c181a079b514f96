// Endurance of the app-origin handler: one process answering 10,000 requests
// over a mix of paths must not keep growing. Each response is a fresh buffer
// that the caller drops, so the resident set after the first 1,000 requests
// (allocator pools warmed up) and after all 10,000 must stay within 5 MB.
// This measures memory growth, not time.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <fstream>
#include <string>

#include "content/origin_handler.hpp"

#if defined(__SANITIZE_ADDRESS__)
#define LEXIVANE_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define LEXIVANE_ASAN 1
#endif
#endif

namespace lexivane::content {
namespace {

// Resident set size in bytes, from the second field of /proc/self/statm (pages).
std::size_t resident_bytes() {
  std::ifstream statm("/proc/self/statm");
  std::size_t size_pages = 0;
  std::size_t resident_pages = 0;
  statm >> size_pages >> resident_pages;
  EXPECT_TRUE(statm) << "cannot read /proc/self/statm";
  return resident_pages * static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
}

TEST(HandlerEndurance, TenThousandRequestsDoNotGrowTheResidentSet) {
#ifdef LEXIVANE_ASAN
  GTEST_SKIP() << "AddressSanitizer holds freed buffers in quarantine, so the resident set says "
                  "nothing here";
#endif
  const AssetTable& table = embedded_asset_table();
  const AppOriginHandler handler(table, "app://localhost");

  const auto largest =
      std::max_element(table.entries().begin(), table.entries().end(),
                       [](const AssetEntry& a, const AssetEntry& b) { return a.size < b.size; });
  ASSERT_NE(largest, table.entries().end());
  const std::string largest_url = "app://localhost" + std::string(largest->path);

  // Hits, the fallbacks "/x" -> "/x.html" -> "/x/index.html" -> "/index.html",
  // misses outside the origin, an escaped path with a stray "%", and the largest file.
  const std::array<std::string, 9> urls = {
      "app://localhost",
      "app://localhost/index.html",
      "app://localhost/coffee",
      "app://localhost/dictionary/",
      "app://localhost/no/such/file.js?x=1#y",
      "app://localhost/%E0%A4%20100%",
      "app://elsewhere/cenglishtokaren.json",
      "app://localhost/karentoenglish.json",
      largest_url,
  };

  std::size_t answered_bytes = 0;
  std::size_t after_first_thousand = 0;
  for (int i = 0; i < 10'000; ++i) {
    const Response response =
        handler.handle(Request{urls[i % urls.size()], i % 7 == 0 ? "HEAD" : "GET", {}, {}});
    ASSERT_EQ(response.status, 200) << urls[i % urls.size()];
    answered_bytes += response.body.size();
    if (i + 1 == 1'000) after_first_thousand = resident_bytes();
  }
  const std::size_t after_all = resident_bytes();

  constexpr std::size_t kLimit = 5 * 1000 * 1000;
  const std::size_t growth =
      after_all > after_first_thousand ? after_all - after_first_thousand : 0;
  EXPECT_LT(growth, kLimit) << "resident set after 1,000 requests: " << after_first_thousand
                            << " bytes, after 10,000: " << after_all << " bytes";
  EXPECT_GT(answered_bytes, 1'000 * largest->size) << "the largest file was not served";
}

}  // namespace
}  // namespace lexivane::content
