// Double Metaphone sound codes, the same as the page's npm package
// double-metaphone gives (a port of its index.js, version 2.0.1; MIT licence,
// notice in double_metaphone.cpp).
#pragma once

#include <string>
#include <string_view>

namespace lexivane::lookup {

struct SoundCodes {
  std::string primary;
  std::string alternate;
};

// The codes of UTF-8 `text`, upper-cased as JavaScript's `toUpperCase` does
// and read in UTF-16 units, as the package reads a JavaScript string;
// ill-formed bytes read as U+FFFD.
SoundCodes double_metaphone(std::string_view text);

}  // namespace lexivane::lookup
