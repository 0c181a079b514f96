// Prints what lexivane_lookup makes of a data directory, as JSON for
// page_order_check.mjs to hold against the page's own modules: every English
// key in collation order, and the English and Karen match lists of each query
// given, whole and cut at 10.
// Usage: lookup_order_dump DATA_DIR QUERY...
#include <fstream>
#include <iostream>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "lookup/dictionary.hpp"
#include "lookup/tests/data_files.hpp"

using lexivane::lookup::test_data::decode_data_dir;

int main(int argc, char** argv) {
  if (argc < 2) {
    std::cerr << "usage: lookup_order_dump DATA_DIR QUERY...\n";
    return 2;
  }
  try {
    const std::string dir = argv[1];
    const auto dictionary = decode_data_dir(dir);
    constexpr std::size_t all = std::numeric_limits<std::size_t>::max();
    nlohmann::json out;
    out["order"] = dictionary.english_order();
    out["english"] = nlohmann::json::object();
    out["karen"] = nlohmann::json::object();
    for (int i = 2; i < argc; ++i) {
      out["english"][argv[i]] = dictionary.match_english(argv[i], all);
      out["karen"][argv[i]] = dictionary.match_karen(argv[i], all);
      // The provider's cut lists, which stop scanning early.
      out["english10"][argv[i]] = dictionary.match_english(argv[i], 10);
      out["karen10"][argv[i]] = dictionary.match_karen(argv[i], 10);
    }
    std::cout << out.dump() << '\n';
  } catch (const std::exception& error) {
    std::cerr << "lookup_order_dump: " << error.what() << '\n';
    return 1;
  }
}
