// Prints what lexivane_lookup finds inside meanings for each query over a
// data directory, as JSON for inside_check.mjs to hold against the page's
// module: the keys (collation positions) and the Karen records (file order),
// every match. On standard error: the time to build each index and to answer
// each query for the first 5 and for every match.
// Usage: lookup_inside_dump DATA_DIR QUERY...
#include <chrono>
#include <fstream>
#include <iomanip>
#include <iostream>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "lookup/inside_meanings.hpp"
#include "lookup/tests/data_files.hpp"

using lexivane::lookup::test_data::decode_data_dir;

namespace {

// Milliseconds one call of `run` takes, the median of `times` calls.
template <typename Run>
double median_ms(Run run, int times) {
  std::vector<double> all;
  for (int i = 0; i < times; ++i) {
    const auto start = std::chrono::steady_clock::now();
    run();
    all.push_back(
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
            .count());
  }
  std::sort(all.begin(), all.end());
  return all[all.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  using namespace lexivane::lookup;
  if (argc < 2) {
    std::cerr << "usage: lookup_inside_dump DATA_DIR QUERY...\n";
    return 2;
  }
  try {
    const std::string dir = argv[1];
    const auto dictionary = decode_data_dir(dir);
    std::optional<KarenMeaningIndex> meanings;
    std::optional<EnglishGlossIndex> glosses;
    std::cerr << std::fixed << std::setprecision(3) << "build Karen meanings index: "
              << median_ms([&] { meanings.emplace(dictionary); }, 3) << " ms\n"
              << "build English glosses index: "
              << median_ms([&] { glosses.emplace(dictionary); }, 3) << " ms\n";
    constexpr std::size_t all = std::numeric_limits<std::size_t>::max();
    nlohmann::json out;
    for (int i = 2; i < argc; ++i) {
      const std::string query = argv[i];
      out["keys"][query] = meanings->find(query, all);
      out["records"][query] = glosses->find(query, all);
      std::cerr << "  " << std::setw(14) << query.substr(0, 40) << "  Karen first 5 "
                << median_ms([&] { meanings->find(query, 5); }, 21) << " ms, all "
                << median_ms([&] { meanings->find(query, all); }, 21) << " ms; English first 5 "
                << median_ms([&] { glosses->find(query, 5); }, 21) << " ms, all "
                << median_ms([&] { glosses->find(query, all); }, 21) << " ms\n";
    }
    std::cout << out.dump() << '\n';
  } catch (const std::exception& error) {
    std::cerr << "lookup_inside_dump: " << error.what() << '\n';
    return 1;
  }
}
