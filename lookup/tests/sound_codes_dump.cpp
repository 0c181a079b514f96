// Prints the Double Metaphone codes of each line of standard input, as
// "primary<TAB>alternate", for sound_codes_check.mjs to hold against the npm
// package.
#include <iostream>
#include <string>

#include "lookup/double_metaphone.hpp"

int main() {
  std::ios::sync_with_stdio(false);
  std::string line;
  while (std::getline(std::cin, line)) {
    const lexivane::lookup::SoundCodes codes = lexivane::lookup::double_metaphone(line);
    std::cout << codes.primary << '\t' << codes.alternate << '\n';
  }
  return std::cout ? 0 : 1;
}
