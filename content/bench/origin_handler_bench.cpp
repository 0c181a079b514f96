// The whole app-origin handler against a plain Brotli decode of the same
// stream, for the largest file of the shipped table and for the largest of
// the pages packed with full-size synthetic data (the English-to-Karen file,
// about 4.5 MB of JSON with Myanmar-script text, from web/tools/synth.ts).
// The handler's own share (request path, candidate lookups, sniffing, header
// fields) should stay within 20% on top of the decode.
#include <benchmark/benchmark.h>
#include <brotli/decode.h>

#include <cstdint>
#include <string>
#include <vector>

#include "content/origin_handler.hpp"

namespace lexivane::content {

const AssetTable& bench_asset_table();

namespace {

const AssetEntry& largest_entry(const AssetTable& table) {
  const AssetEntry* largest = &table.entries().front();
  for (const AssetEntry& entry : table.entries()) {
    if (entry.size > largest->size) largest = &entry;
  }
  return *largest;
}

std::vector<std::uint8_t> plain_decode(const AssetEntry& entry) {
  std::vector<std::uint8_t> out(entry.size);
  std::size_t size = out.size();
  if (BrotliDecoderDecompress(entry.data.size(), entry.data.data(), &size, out.data()) !=
      BROTLI_DECODER_RESULT_SUCCESS) {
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
    if (response.status != 200 || response.body.size() != entry.size)
      state.SkipWithError("wrong response");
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

void BM_PackedHandler(benchmark::State& state) { handler_run(state, embedded_asset_table()); }
void BM_PackedDecode(benchmark::State& state) { decode_run(state, embedded_asset_table()); }
void BM_SyntheticHandler(benchmark::State& state) { handler_run(state, bench_asset_table()); }
void BM_SyntheticDecode(benchmark::State& state) { decode_run(state, bench_asset_table()); }

BENCHMARK(BM_PackedDecode);
BENCHMARK(BM_PackedHandler);
BENCHMARK(BM_SyntheticDecode)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SyntheticHandler)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace lexivane::content

BENCHMARK_MAIN();
