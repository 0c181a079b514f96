// Asset table figures: `lookup` per call, and `read` of the table's largest
// stream beside libbrotli's own one-shot decoder on the same stream, which
// bounds what `read` can cost. Measures the pages packed with full-size
// synthetic data (or the directory given as LEXIVANE_BENCH_ASSET_DIR).
#include <benchmark/benchmark.h>
#include <brotli/decode.h>

#include <algorithm>
#include <vector>

#include "content/asset_table.hpp"

namespace lexivane::content {

const AssetTable& bench_asset_table();

namespace {

const AssetTable& table_under_test() { return bench_asset_table(); }

const AssetEntry& largest_entry() {
  const auto entries = table_under_test().entries();
  return *std::max_element(
      entries.begin(), entries.end(),
      [](const AssetEntry& a, const AssetEntry& b) { return a.data.size() < b.data.size(); });
}

void BM_LookupHit(benchmark::State& state) {
  const AssetTable& table = table_under_test();
  const auto entries = table.entries();
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(table.lookup(entries[i].path));
    if (++i == entries.size()) i = 0;
  }
}
BENCHMARK(BM_LookupHit);

void BM_LookupMiss(benchmark::State& state) {
  const AssetTable& table = table_under_test();
  for (auto _ : state) benchmark::DoNotOptimize(table.lookup("/no/such/page"));
}
BENCHMARK(BM_LookupMiss);

void BM_ReadLargest(benchmark::State& state) {
  const AssetEntry& entry = largest_entry();
  for (auto _ : state) benchmark::DoNotOptimize(table_under_test().read(entry.path));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * entry.size));
  state.SetLabel(std::string(entry.path) + " " + std::to_string(entry.data.size()) + " -> " +
                 std::to_string(entry.size));
}
BENCHMARK(BM_ReadLargest)->Unit(benchmark::kMillisecond);

void BM_RawDecoderLargest(benchmark::State& state) {
  const AssetEntry& entry = largest_entry();
  for (auto _ : state) {
    // Allocate per call as `read` does, so the two differ only in the decode.
    std::vector<std::uint8_t> out(entry.size);
    std::size_t size = out.size();
    benchmark::DoNotOptimize(
        BrotliDecoderDecompress(entry.data.size(), entry.data.data(), &size, out.data()));
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * entry.size));
}
BENCHMARK(BM_RawDecoderLargest)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace lexivane::content

BENCHMARK_MAIN();
