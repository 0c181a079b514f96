// The build-time generator of an asset table: packs every regular file under a
// directory into Brotli streams, builds the perfect-hash index over their
// paths and writes the table as three files (the streams as one blob, an
// assembler file that pulls the blob in, and a C++ source with the entries).
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace lexivane::content::generator {

struct GenerateOptions {
  std::filesystem::path source_dir;
  // Writes <prefix>.bin, <prefix>.S and <prefix>.cpp.
  std::filesystem::path output_prefix;
  // The qualified name of the function that hands out the table.
  std::string function;
};

struct GenerateError {
  std::string path;
  std::string reason;
};

// Either every output is written or none is: the outputs go to temporary
// names first and are renamed into place only when all of them are complete.
std::optional<GenerateError> generate_asset_table(const GenerateOptions& options);

}  // namespace lexivane::content::generator
