// Lookup, decode and hash sources of the compiled-in asset table. A lookup is
// one keyed hash and one byte comparison; a read is a full Brotli decode into a
// buffer sized from the entry's recorded length, accepted only when the stream
// ends exactly at its last byte and yields exactly that many bytes.
#include "content/asset_table.hpp"

#include <brotli/decode.h>

#include <memory>

#include "content/perfect_hash.hpp"

namespace lexivane::content {
namespace {

struct DecoderDeleter {
  void operator()(BrotliDecoderState* state) const noexcept { BrotliDecoderDestroyInstance(state); }
};

std::optional<std::vector<std::uint8_t>> decode(std::span<const std::uint8_t> stream,
                                                std::size_t size) {
  const std::unique_ptr<BrotliDecoderState, DecoderDeleter> decoder(
      BrotliDecoderCreateInstance(nullptr, nullptr, nullptr));
  if (!decoder) return std::nullopt;

  std::vector<std::uint8_t> out(size);
  std::size_t available_in = stream.size();
  const std::uint8_t* next_in = stream.data();
  std::size_t available_out = out.size();
  std::uint8_t* next_out = out.data();
  const BrotliDecoderResult result = BrotliDecoderDecompressStream(
      decoder.get(), &available_in, &next_in, &available_out, &next_out, nullptr);
  // Anything but a complete stream that fills the buffer exactly, with no
  // bytes after it, is a stream that does not decode.
  if (result != BROTLI_DECODER_RESULT_SUCCESS || available_in != 0 || available_out != 0) {
    return std::nullopt;
  }
  return out;
}

}  // namespace

std::optional<std::span<const std::uint8_t>> AssetTable::lookup(
    std::string_view path) const noexcept {
  const auto slot = candidate_slot(index_, entries_.size(), path);
  if (!slot) return std::nullopt;
  const AssetEntry& entry = entries_[*slot];
  if (entry.path != path) return std::nullopt;
  return entry.data;
}

std::optional<std::vector<std::uint8_t>> AssetTable::read(std::string_view path) const {
  const auto slot = candidate_slot(index_, entries_.size(), path);
  if (!slot) return std::nullopt;
  const AssetEntry& entry = entries_[*slot];
  if (entry.path != path || entry.data.empty()) return std::nullopt;
  return decode(entry.data, entry.size);
}

std::vector<HashSource> AssetTable::hash_sources(std::string_view page_path) const {
  std::vector<HashSource> sources(script_hashes_.begin(), script_hashes_.end());
  if (const auto slot = candidate_slot(page_index_, page_entries_.size(), page_path)) {
    const PageHashes& page = page_entries_[*slot];
    if (page.page == page_path)
      sources.insert(sources.end(), page.sources.begin(), page.sources.end());
  }
  return sources;
}

}  // namespace lexivane::content
