// The whole app-origin handler against a plain Brotli decode of the same
// stream, for the largest file of the packed table and for a synthetic data
// file of the shipped English-to-Karen file's size (4,526,560 bytes of JSON
// with Myanmar-script text, packed at quality 9 with a 2^22 window). The
// handler's own share (request path, candidate lookups, sniffing, header
// fields) should stay within 20% on top of the decode.
#include <benchmark/benchmark.h>
#include <brotli/decode.h>

#include <cstdint>
#include <string>
#include <vector>

#include "content/handler_test_table.hpp"
#include "content/origin_handler.hpp"

namespace lexivane::content {
namespace {

const AssetEntry& largest_entry(const AssetTable& table) {
  const AssetEntry* largest = &table.entries().front();
  for (const AssetEntry& entry : table.entries()) {
    if (entry.size > largest->size) largest = &entry;
  }
  return *largest;
}

std::string synthetic_dictionary(std::size_t size) {
  std::string json = "[";
  std::uint32_t state = 12345;
  const auto next = [&] { return state = state * 1103515245U + 12345U, (state >> 16) & 0x7FFF; };
  const auto word = [&](std::size_t letters) {
    std::string w;
    for (std::size_t i = 0; i < letters; ++i) w += static_cast<char>('a' + next() % 26);
    return w;
  };
  const auto karen = [&](std::size_t letters) {
    std::string w;
    for (std::size_t i = 0; i < letters; ++i) {
      const std::uint32_t c = 0x1000 + next() % 0x22;  // three UTF-8 bytes each
      w += static_cast<char>(0xE0 | (c >> 12));
      w += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      w += static_cast<char>(0x80 | (c & 0x3F));
    }
    return w;
  };
  while (json.size() < size) {
    json += "{\"word\":\"" + word(3 + next() % 8) + "\",\"verb\":\"n.\",\"meaning\":\"" + karen(4 + next() % 12) +
            "\",\"const\":\"" + word(5) + "\",\"source\":\"A\"},";
  }
  json.resize(size - 1);
  json += "]";
  return json;
}

std::vector<std::uint8_t> plain_decode(const AssetEntry& entry) {
  std::vector<std::uint8_t> out(entry.size);
  std::size_t size = out.size();
  if (BrotliDecoderDecompress(entry.data.size(), entry.data.data(), &size, out.data()) != BROTLI_DECODER_RESULT_SUCCESS) {
    throw std::runtime_error("stream does not decode");
  }
  return out;
}

void handler_run(benchmark::State& state, const AssetTable& table) {
  const AssetEntry& entry = largest_entry(table);
  const AppOriginHandler handler(table, kAppOrigin);
  const Request request{"app://localhost" + std::string(entry.path), "GET", {}, {}};
  for (auto _ : state) {
    Response response = handler.handle(request);
    if (response.status != 200 || response.body.size() != entry.size) state.SkipWithError("wrong response");
    benchmark::DoNotOptimize(response.body.data());
  }
  state.SetLabel(std::string(entry.path));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * entry.size));
}

void decode_run(benchmark::State& state, const AssetTable& table) {
  const AssetEntry& entry = largest_entry(table);
  for (auto _ : state) {
    std::vector<std::uint8_t> body = plain_decode(entry);
    benchmark::DoNotOptimize(body.data());
  }
  state.SetLabel(std::string(entry.path));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * entry.size));
}

const testing::TestTable& synthetic_table() {
  static const testing::TestTable table({{"/cenglishtokaren.json", synthetic_dictionary(4'526'560)},
                                         {"/index.html", "<!DOCTYPE html><p>home</p>"}},
                                        {}, std::nullopt, 9);
  return table;
}

void BM_PackedHandler(benchmark::State& state) { handler_run(state, embedded_asset_table()); }
void BM_PackedDecode(benchmark::State& state) { decode_run(state, embedded_asset_table()); }
void BM_SyntheticHandler(benchmark::State& state) { handler_run(state, synthetic_table().table()); }
void BM_SyntheticDecode(benchmark::State& state) { decode_run(state, synthetic_table().table()); }

BENCHMARK(BM_PackedDecode);
BENCHMARK(BM_PackedHandler);
BENCHMARK(BM_SyntheticDecode)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SyntheticHandler)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace lexivane::content

BENCHMARK_MAIN();
