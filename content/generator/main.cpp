// lexivane_asset_gen SOURCE_DIR OUTPUT_PREFIX FUNCTION: generates the asset
// table of SOURCE_DIR. A failure prints "path: reason" and exits with status 1.
#include <cstdio>
#include <string>

#include "content/generator/asset_gen.hpp"

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: lexivane_asset_gen SOURCE_DIR OUTPUT_PREFIX FUNCTION\n");
    return 2;
  }
  const lexivane::content::generator::GenerateOptions options{argv[1], argv[2], argv[3]};
  if (const auto error = lexivane::content::generator::generate_asset_table(options)) {
    std::fprintf(stderr, "%s: %s\n", error->path.c_str(), error->reason.c_str());
    return 1;
  }
  return 0;
}
