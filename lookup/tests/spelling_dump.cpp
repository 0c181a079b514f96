// Prints the "Did you mean" offers of lexivane_lookup for each line of
// standard input over a data directory, as positions apart by spaces, one line
// each, for spelling_check.mjs to hold against the page's module.
// Usage: lookup_spelling_dump DATA_DIR < QUERIES
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "lookup/dictionary.hpp"
#include "lookup/spelling.hpp"
#include "lookup/tests/data_files.hpp"

using lexivane::lookup::test_data::decode_data_dir;

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: lookup_spelling_dump DATA_DIR < QUERIES\n";
    return 2;
  }
  try {
    const std::string dir = argv[1];
    const auto dictionary = decode_data_dir(dir);
    const lexivane::lookup::SpellingIndex index(dictionary);
    std::string line;
    while (std::getline(std::cin, line)) {
      const char* space = "";
      for (const std::uint32_t position : index.did_you_mean(line, 5)) {
        std::cout << space << position;
        space = " ";
      }
      std::cout << '\n';
    }
  } catch (const std::exception& error) {
    std::cerr << "lookup_spelling_dump: " << error.what() << '\n';
    return 1;
  }
}
