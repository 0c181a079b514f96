// Prints the Karen slips lexivane_lookup offers over a data directory, as JSON
// for karen_slips_check.mjs to hold against the page's own module: reads a
// JSON array of queries on standard input and writes one array of record
// indexes per query (at most 5 each, as the window offers them).
// Usage: lookup_slips_dump DATA_DIR < QUERIES.json
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "lookup/dictionary.hpp"
#include "lookup/karen_slips.hpp"
#include "lookup/tests/data_files.hpp"

using lexivane::lookup::test_data::decode_data_dir;

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: lookup_slips_dump DATA_DIR < QUERIES.json\n";
    return 2;
  }
  try {
    const std::string dir = argv[1];
    const auto dictionary = decode_data_dir(dir);
    const lexivane::lookup::KarenSlipIndex index(dictionary);
    nlohmann::json out = nlohmann::json::array();
    for (const nlohmann::json& query : nlohmann::json::parse(std::cin)) {
      out.push_back(index.slips(query.get<std::string>(), 5));
    }
    std::cout << out.dump() << '\n';
  } catch (const std::exception& error) {
    std::cerr << "lookup_slips_dump: " << error.what() << '\n';
    return 1;
  }
}
