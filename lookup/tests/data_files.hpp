// The files the lookup tests and dump programs read: a whole file, and the two
// lookup files of a data directory decoded.
#pragma once

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

#include "lookup/dictionary.hpp"

namespace lexivane::lookup::test_data {

inline std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error(path + ": cannot be read");
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

inline Dictionary decode_data_dir(const std::string& dir) {
  return Dictionary::decode(read_file(dir + "/cenglishtokaren.json"),
                            read_file(dir + "/karentoenglish.json"));
}

}  // namespace lexivane::lookup::test_data
