// Prints the word-form hints lexivane_lookup gives for each query read from
// standard input (one a line), over a data directory and a word-form table,
// as JSON for word_forms_check.mjs to hold against the page's own module:
// {"query": [["key", "kind"], ...], ...}.
// Usage: lookup_word_forms_dump DATA_DIR WORD_FORMS_JSON < queries
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "lookup/dictionary.hpp"
#include "lookup/tests/data_files.hpp"
#include "lookup/word_forms.hpp"

using lexivane::lookup::test_data::decode_data_dir;
using lexivane::lookup::test_data::read_file;

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: lookup_word_forms_dump DATA_DIR WORD_FORMS_JSON < queries\n";
    return 2;
  }
  try {
    const std::string dir = argv[1];
    const auto dictionary = decode_data_dir(dir);
    const lexivane::lookup::WordForms forms(dictionary, read_file(argv[2]));
    nlohmann::json out = nlohmann::json::object();
    std::string query;
    while (std::getline(std::cin, query)) {
      nlohmann::json hints = nlohmann::json::array();
      for (const auto& hint : forms.hints(query)) {
        hints.push_back({dictionary.key(hint.key), hint.kind});
      }
      out[query] = hints;
    }
    std::cout << out.dump() << '\n';
  } catch (const std::exception& error) {
    std::cerr << "lookup_word_forms_dump: " << error.what() << '\n';
    return 1;
  }
}
