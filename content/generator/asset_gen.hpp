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
  // Writes <prefix>.<hash>.bin (the blob, named by its content), <prefix>.S
  // and <prefix>.cpp, and removes the blobs of earlier runs.
  std::filesystem::path output_prefix;
  // The qualified name of the function that hands out the table.
  std::string function;
};

struct GenerateError {
  std::string path;
  std::string reason;
};

// Bad input writes nothing. Each output goes to a temporary name and is
// renamed into place; since the blob and its symbol are named by the blob's
// content, outputs of two different runs never build together (a mixed pair
// fails to link).
std::optional<GenerateError> generate_asset_table(const GenerateOptions& options);

}  // namespace lexivane::content::generator
