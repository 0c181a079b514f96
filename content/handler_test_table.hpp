// A small asset table built in memory for the handler's tests: files are
// Brotli-encoded here and indexed with the same perfect-hash search the
// generator uses, so the table behaves exactly like a packed one. A file can
// be stored damaged (its stream cut short) to make `read` fail on it.
#pragma once

#include <brotli/encode.h>

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "content/asset_table.hpp"
#include "content/perfect_hash.hpp"

namespace lexivane::content::testing {

// Turns a list of plain files into a working AssetTable owned by one object. The constructor does
// all the work in order: it encodes each file, searches an index over the paths, lays the entries
// out by slot, then builds the table over the finished members. Entries refer to path strings and
// streams held in the same object, so a TestTable has to outlive whatever uses the reference from
// table().
struct TestFile {
  std::string path;
  std::string bytes;
  bool damaged = false;
};

class TestTable {
 public:
  explicit TestTable(std::vector<TestFile> files, std::vector<HashSource> script_hashes = {},
                     std::optional<PageHashes> page_hashes = std::nullopt,
                     int quality = BROTLI_DEFAULT_QUALITY)
      : files_(std::move(files)), script_hashes_(std::move(script_hashes)) {
    std::vector<std::string_view> keys;
    for (const TestFile& file : files_) {
      keys.push_back(file.path);
      streams_.push_back(encode(file.bytes, quality));
      // Only the stream is halved, so a 40-byte stream keeps its first 20 bytes while the entry
      // still states the full decoded length.
      if (file.damaged) streams_.back().resize(streams_.back().size() / 2);
    }
    const auto index = generate_index(keys);
    if (!index) throw std::logic_error("no perfect hash for the test files");
    displacements_ = index->displacements;
    // Slot order lists file positions: {2, 0, 1} puts the third file in slot 0. Entries are made
    // only now because streams_ has stopped growing and their views stay valid.
    for (const std::size_t position : index->slot_order) {
      entries_.push_back(AssetEntry{.path = files_[position].path,
                                    .data = streams_[position],
                                    .size = files_[position].bytes.size()});
    }
    PerfectHashIndex page_index;
    // The page index covers a single key and stays default-constructed when no page hashes are
    // given.
    if (page_hashes) {
      page_entries_.push_back(*page_hashes);
      const std::string_view page_key = page_hashes->page;
      const auto generated = generate_index(std::span(&page_key, 1));
      if (!generated) throw std::logic_error("no perfect hash for the page");
      page_displacements_ = generated->displacements;
      page_index = {generated->key, page_displacements_};
    }
    // Comes last, once the vectors it is built over are complete.
    table_.emplace(entries_, PerfectHashIndex{index->key, displacements_}, script_hashes_,
                   page_entries_, page_index);
  }

  // A copy's entries would still refer to the source object's strings and streams.
  TestTable(const TestTable&) = delete;
  TestTable& operator=(const TestTable&) = delete;

  const AssetTable& table() const { return *table_; }

 private:
  static std::vector<std::uint8_t> encode(std::string_view bytes, int quality) {
    std::vector<std::uint8_t> out(BrotliEncoderMaxCompressedSize(bytes.size()) + 16);
    // Passed in as the buffer's capacity and overwritten with the encoded length, to which the
    // buffer is then cut.
    std::size_t size = out.size();
    if (!BrotliEncoderCompress(quality, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_GENERIC, bytes.size(),
                               reinterpret_cast<const std::uint8_t*>(bytes.data()), &size,
                               out.data())) {
      throw std::logic_error("brotli encode failed");
    }
    out.resize(size);
    return out;
  }

  std::vector<TestFile> files_;
  std::vector<std::vector<std::uint8_t>> streams_;
  std::vector<AssetEntry> entries_;
  std::vector<Displacement> displacements_;
  std::vector<HashSource> script_hashes_;
  std::vector<PageHashes> page_entries_;
  std::vector<Displacement> page_displacements_;
  std::optional<AssetTable> table_;
};

}  // namespace lexivane::content::testing
