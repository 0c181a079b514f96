// The asset table as the program uses it: a table generated from the fixture
// site and compiled in, checked against the files themselves; the shipped
// table's keys matched only whole; tables built over damaged copies of the
// fixture's entries; and the index search on its own at a larger scale than
// the fixture.
#include "content/asset_table.hpp"

#include <glib.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "content/perfect_hash.hpp"

namespace lexivane::content::testing {
// Declared outside the unnamed namespace below, where the name would get internal linkage and
// could not refer to a definition in another source.
const AssetTable& fixture_asset_table();
}

namespace lexivane::content {
namespace {

namespace fs = std::filesystem;

using Bytes = std::vector<std::uint8_t>;

const fs::path kSite = LEXIVANE_FIXTURE_SITE;

// Binary mode keeps line endings as they are. A file that cannot be opened gives an empty vector,
// not an error.
Bytes file_bytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

// Every file of the fixture site by its key.
std::map<std::string, Bytes> site_files() {
  std::map<std::string, Bytes> files;
  for (const auto& entry : fs::recursive_directory_iterator(kSite)) {
    if (entry.is_regular_file()) {
      std::string key = "/";
      // The generic form uses forward slashes on every platform, as the table's keys do.
      key += entry.path().lexically_relative(kSite).generic_string();
      files[key] = file_bytes(entry.path());
    }
  }
  return files;
}

std::string sha256_source(const Bytes& bytes) {
  GChecksum* checksum = g_checksum_new(G_CHECKSUM_SHA256);
  g_checksum_update(checksum, bytes.data(), static_cast<gssize>(bytes.size()));
  std::uint8_t digest[32];
  // Passed in as the buffer's capacity and set by GLib to the number of bytes written, which the
  // Base64 call then uses.
  gsize size = sizeof digest;
  g_checksum_get_digest(checksum, digest, &size);
  g_checksum_free(checksum);
  gchar* base64 = g_base64_encode(digest, size);
  std::string text = "'sha256-" + std::string(base64) + "'";
  g_free(base64);
  return text;
}

const AssetTable& fixture() { return testing::fixture_asset_table(); }

TEST(AssetTable, EveryFileOfTheSiteIsFoundAndDecodesToItsBytes) {
  const auto files = site_files();
  // Guards against a wrong or empty directory, with which the loop below would have little or
  // nothing to check.
  ASSERT_GE(files.size(), 16u);
  // Equal counts, together with every file being found below, leave no room for a table entry
  // without a file.
  EXPECT_EQ(fixture().entries().size(), files.size());
  for (const auto& [key, bytes] : files) {
    SCOPED_TRACE(key);
    const auto stored = fixture().lookup(key);
    ASSERT_TRUE(stored.has_value());
    EXPECT_FALSE(stored->empty());
    // Quality 9 with a 2^22-byte window: the stream header's WBITS field.
    EXPECT_EQ((*stored)[0] & 0x0f, 0x0b);
    EXPECT_EQ(fixture().read(key), bytes);
  }
}

TEST(AssetTable, KeysMatchExactlyOrNotAtAll) {
  using namespace std::string_literals;
  // The string literals with the s suffix keep the NUL at the end of "/index.html\0", which a
  // plain literal converted to a string would lose.
  for (const std::string& path :
       {"index.html"s, "/INDEX.html"s, "/dictionary/"s, "/dictionary"s, ""s, "/"s, "/index.htm"s,
        "/index.html/"s, "/index.html\0"s, "//index.html"s, "/./index.html"s, "/fonts"s}) {
    SCOPED_TRACE(path);
    EXPECT_FALSE(fixture().lookup(path).has_value());
    EXPECT_FALSE(fixture().read(path).has_value());
  }
}

TEST(AssetTable, IdenticalFilesShareOneStream) {
  const auto a = fixture().lookup("/fonts/GeistVF.woff");
  const auto b = fixture().lookup("/_next/static/media/x-s.p.woff");
  ASSERT_TRUE(a && b);
  // Comparing addresses and not just contents is what proves that the two keys share one stored
  // stream.
  EXPECT_EQ(a->data(), b->data());
  EXPECT_EQ(a->size(), b->size());
  EXPECT_EQ(fixture().read("/fonts/GeistVF.woff"), file_bytes(kSite / "fonts/GeistVF.woff"));
}

TEST(AssetTable, EachReadIsAFreshBuffer) {
  auto first = fixture().read("/index.html");
  const auto second = fixture().read("/index.html");
  ASSERT_TRUE(first && second);
  // Both buffers are alive here, so different addresses cannot be hidden by the allocator reusing
  // freed memory.
  EXPECT_NE(first->data(), second->data());
  EXPECT_EQ(*first, *second);
  (*first)[0] ^= 0xff;
  EXPECT_EQ(fixture().read("/index.html"), second);
}

TEST(AssetTable, OneScriptHashSourcePerScriptFile) {
  // A multiset keeps duplicates, so a source listed twice or a missing repeat would make the
  // comparison fail.
  std::multiset<std::string> expected;
  for (const auto& [key, bytes] : site_files()) {
    if (key.ends_with(".js")) expected.insert(sha256_source(bytes));
  }
  ASSERT_EQ(expected.size(), 2u);
  // The unknown page and the empty path have no list of their own, so they get just the script
  // hashes; /index.html is expected to give the same set.
  for (const std::string_view page : {"/index.html", "/no-such-page.html", ""}) {
    std::multiset<std::string> got;
    for (const HashSource& source : fixture().hash_sources(page)) {
      EXPECT_EQ(source.kind, HashKind::script);
      // Eight characters of "'sha256-", 44 of Base64 for a 32-byte digest and the closing quote
      // make 53.
      EXPECT_EQ(source.text.size(), 53u);
      got.emplace(source.text);
    }
    EXPECT_EQ(got, expected);
  }
}

// Every key of the shipped table, with its last byte changed to each other
// value, a byte added at its end or its start, or its first or last byte
// removed, is no key: such a path finds nothing, or the entry whose key it is.
TEST(AssetTable, ShippedKeysMatchOnlyWhole) {
  const AssetTable& shipped = embedded_asset_table();
  std::map<std::string, std::span<const std::uint8_t>> by_key;
  for (const AssetEntry& entry : shipped.entries()) by_key.emplace(entry.path, entry.data);
  ASSERT_GE(by_key.size(), 30u);
  // The map serves as the independent answer: a changed path that happens to be another key must
  // give that key's stream, and any other path nothing.
  const auto expect_only_its_own = [&](const std::string& path) {
    const auto found = shipped.lookup(path);
    const auto key = by_key.find(path);
    if (key == by_key.end()) {
      EXPECT_FALSE(found.has_value()) << "found for \"" << path << '"';
    } else {
      // A failed assertion leaves only this lambda, so the loops below go on with the remaining
      // paths.
      ASSERT_TRUE(found.has_value()) << path;
      EXPECT_EQ(found->data(), key->second.data()) << path;
    }
  };
  for (const auto& [key, data] : by_key) {
    SCOPED_TRACE(key);
    ASSERT_TRUE(shipped.lookup(key).has_value());
    // All 256 byte values are tried, including NUL and bytes outside ASCII, so a comparison that
    // stops at a NUL would be caught.
    for (int byte = 0; byte < 256; ++byte) {
      const char c = static_cast<char>(byte);
      std::string changed = key;
      if (changed.back() != c) {
        changed.back() = c;
        expect_only_its_own(changed);
      }
      expect_only_its_own(key + c);
      expect_only_its_own(c + key);
    }
    expect_only_its_own(key.substr(0, key.size() - 1));
    expect_only_its_own(key.substr(1));
  }
}

// A table over copies of the fixture's entries with one entry's stream (and
// optionally its recorded size) replaced, indexed afresh over the copies.
class DamagedTable {
 public:
  DamagedTable(std::string_view path, Bytes stream, std::optional<std::size_t> size = {})
      : stream_(std::move(stream)) {
    // The entries are copied but their streams are not: the untouched ones still point at the
    // fixture's data.
    std::vector<AssetEntry> copies(fixture().entries().begin(), fixture().entries().end());
    std::vector<std::string_view> keys;
    for (AssetEntry& entry : copies) {
      if (entry.path == path) {
        // The span refers to the member, not to the moved-from parameter, so it stays valid while
        // this object lives in place.
        entry.data = stream_;
        if (size) entry.size = *size;
      }
      keys.push_back(entry.path);
    }
    // Relies on the fixture's paths being distinct, because generate_index gives nothing for a
    // repeated key.
    const auto index = generate_index(keys);
    // The slot order names the input position that belongs in each slot. Appending in that order
    // puts every entry where a lookup will compute its slot.
    for (const std::size_t position : index->slot_order) entries_.push_back(copies[position]);
    key_ = index->key;
    displacements_ = index->displacements;
  }

  // The returned table holds only views of this object's vectors, so this object must outlive it.
  AssetTable table(bool with_index = true) const {
    const PerfectHashIndex index{key_, with_index ? std::span<const Displacement>(displacements_)
                                                  : std::span<const Displacement>()};
    return AssetTable(entries_, index, {}, {}, {});
  }

 private:
  Bytes stream_;
  std::vector<AssetEntry> entries_;
  std::uint64_t key_ = 0;
  std::vector<Displacement> displacements_;
};

// The path must be a key of the fixture, as the lookup result is used unchecked. The bytes are the
// compressed ones.
Bytes stored(std::string_view path) {
  const auto data = fixture().lookup(path);
  return Bytes(data->begin(), data->end());
}

TEST(AssetTable, ADamagedStreamGivesNothing) {
  const std::string_view path = "/index.html";
  const Bytes good = stored(path);
  const std::size_t size = fixture().read(path)->size();

  Bytes truncated(good.begin(), good.end() - 1);
  Bytes trailing = good;
  trailing.push_back(0x00);
  Bytes garbage(good.size(), 0xff);
  Bytes cut_in_half(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(good.size() / 2));

  struct Case {
    const char* name;
    Bytes stream;
    std::size_t size;
  };
  // The last two cases keep the stream intact and change only the recorded size. With size + 1
  // decoding succeeds but leaves one output byte unfilled; with size - 1 the decoder still has
  // output to deliver when the buffer is full.
  const Case cases[] = {
      {"truncated by one byte", truncated, size},
      {"cut in half", cut_in_half, size},
      {"trailing garbage", trailing, size},
      {"not a Brotli stream", garbage, size},
      {"decodes to fewer bytes than recorded", good, size + 1},
      {"decodes to more bytes than recorded", good, size - 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const DamagedTable damaged(path, c.stream, c.size);
    const AssetTable table = damaged.table();
    // A lookup does not decode, so it still finds the damaged entry; only the read fails.
    EXPECT_TRUE(table.lookup(path).has_value());
    EXPECT_FALSE(table.read(path).has_value());
    // Another entry of the same table still decodes, so the damage stays with the one stream.
    EXPECT_EQ(table.read("/404.html"), fixture().read("/404.html"));
  }
  // The same copies with the stream intact decode: the cases above fail for
  // their damage, not for the copying.
  const DamagedTable intact(path, good, size);
  EXPECT_EQ(intact.table().read(path), fixture().read(path));
}

TEST(AssetTable, AnEmptyDisplacementListMissesEverything) {
  const DamagedTable copy("/index.html", stored("/index.html"));
  // The entries are all present and only the displacements are left out, so the misses come from
  // the index search and not from the path comparison.
  const AssetTable table = copy.table(/*with_index=*/false);
  for (const AssetEntry& entry : fixture().entries()) {
    SCOPED_TRACE(entry.path);
    EXPECT_FALSE(table.lookup(entry.path).has_value());
    EXPECT_FALSE(table.read(entry.path).has_value());
  }
  // With no entries and no displacements at all, both searches must end without touching a slot.
  const AssetTable empty({}, {}, {}, {}, {});
  EXPECT_FALSE(empty.lookup("/index.html").has_value());
  EXPECT_TRUE(empty.hash_sources("/index.html").empty());
}

TEST(PerfectHashIndex, PlacesManyKeysInDistinctSlotsReproducibly) {
  std::vector<std::string> paths;
  for (int i = 0; i < 2000; ++i) {
    std::string path = "/_next/static/chunks/";
    // The products are distinct and of varying length, from 0 up to 15830081 for i = 1999.
    path += std::to_string(i * 7919);
    path += ".js";
    paths.push_back(path);
  }
  // The views are taken once the list is complete, since growing it could move the characters they
  // point to.
  std::vector<std::string_view> keys(paths.begin(), paths.end());

  const auto index = generate_index(keys);
  ASSERT_TRUE(index.has_value());
  // 2000 keys over 400 displacement pairs is one pair for every five keys.
  EXPECT_EQ(index->displacements.size(), 400u);
  std::vector<bool> seen(keys.size(), false);
  for (std::size_t slot = 0; slot < keys.size(); ++slot) {
    const std::size_t position = index->slot_order[slot];
    // No position may appear twice; over as many slots as keys this means that each key has
    // exactly one slot.
    ASSERT_FALSE(seen[position]);
    seen[position] = true;
    // Computes the slot from the path again, as a lookup would, and must arrive at the slot the
    // generator assigned.
    EXPECT_EQ(slot_of(hash_path(index->key, keys[position]), index->displacements, keys.size()),
              slot);
  }

  const auto again = generate_index(keys);
  // The same keys must give the same index on a second run, so generated tables do not change from
  // build to build.
  EXPECT_EQ(again->key, index->key);
  EXPECT_TRUE(std::equal(
      again->displacements.begin(), again->displacements.end(), index->displacements.begin(),
      [](Displacement a, Displacement b) { return a.d1 == b.d1 && a.d2 == b.d2; }));

  // Two equal paths have equal hashes under every key and can never get separate slots, so no
  // index exists for them.
  keys.push_back(keys.front());
  EXPECT_FALSE(generate_index(keys).has_value());
}

}  // namespace
}  // namespace lexivane::content
