// Generation of an asset table: the directory walk (sorted, so the output
// depends only on the files), Brotli compression at quality 9 with a 2^22-byte
// window, one stream per distinct file content, a script hash source per
// ".js" file, the index search, and the all-or-nothing write of the outputs.
#include "content/generator/asset_gen.hpp"

#include <brotli/encode.h>
#include <glib.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string_view>
#include <system_error>
#include <vector>

#include "content/perfect_hash.hpp"

namespace lexivane::content::generator {
namespace {

namespace fs = std::filesystem;

constexpr int kBrotliQuality = 9;
constexpr int kBrotliWindowBits = 22;

constexpr std::string_view kTableTemplate =
#include "content/generator/table_template.inc"
    ;

struct Failure {
  std::string path;
  std::string reason;
};

struct File {
  std::string key;     // "/" + relative path
  std::size_t stream;  // index into the distinct streams
  std::size_t size;    // decoded length
};

struct Stream {
  std::vector<std::uint8_t> content;
  std::vector<std::uint8_t> compressed;
  std::size_t offset = 0;  // within the blob
};

[[noreturn]] void fail(const fs::path& path, std::string reason) {
  throw Failure{path.string(), std::move(reason)};
}

std::string error_text(const std::error_code& ec) { return ec.message(); }

// Regular files in sorted byte order of their names; directories are entered,
// symbolic links (to anything) and other kinds of file are left out.
void walk(const fs::path& root, const fs::path& dir, std::vector<fs::path>& files) {
  std::error_code ec;
  fs::directory_iterator it(dir, ec);
  if (ec) fail(dir, error_text(ec));
  std::vector<fs::path> children;
  for (; it != fs::directory_iterator(); it.increment(ec)) {
    if (ec) fail(dir, error_text(ec));
    children.push_back(it->path());
  }
  if (ec) fail(dir, error_text(ec));
  std::sort(children.begin(), children.end(), [](const fs::path& a, const fs::path& b) {
    return a.filename().native() < b.filename().native();
  });
  for (const fs::path& child : children) {
    const std::string name = child.filename().native();
    if (!g_utf8_validate(name.data(), static_cast<gssize>(name.size()), nullptr)) {
      fail(child, "file name is not valid UTF-8");
    }
    const fs::file_status status = fs::symlink_status(child, ec);
    if (ec) fail(child, error_text(ec));
    if (fs::is_directory(status)) {
      walk(root, child, files);
    } else if (fs::is_regular_file(status)) {
      files.push_back(child);
    }
  }
}

std::vector<std::uint8_t> read_file(const fs::path& path) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) fail(path, std::strerror(errno));
  std::vector<std::uint8_t> bytes;
  std::uint8_t buffer[1 << 16];
  std::size_t got = 0;
  while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
    bytes.insert(bytes.end(), buffer, buffer + got);
  }
  const bool failed = std::ferror(file) != 0;
  const int saved = errno;
  std::fclose(file);
  if (failed) fail(path, std::strerror(saved));
  return bytes;
}

std::vector<std::uint8_t> compress(const fs::path& path, const std::vector<std::uint8_t>& content) {
  std::size_t size = BrotliEncoderMaxCompressedSize(content.size());
  if (size == 0) fail(path, "file too large to compress");
  std::vector<std::uint8_t> out(size);
  if (BrotliEncoderCompress(kBrotliQuality, kBrotliWindowBits, BROTLI_MODE_GENERIC, content.size(),
                            content.data(), &size, out.data()) != BROTLI_TRUE) {
    fail(path, "Brotli compression failed");
  }
  out.resize(size);
  return out;
}

std::string sha256(const std::vector<std::uint8_t>& content) {
  GChecksum* checksum = g_checksum_new(G_CHECKSUM_SHA256);
  g_checksum_update(checksum, content.data(), static_cast<gssize>(content.size()));
  std::uint8_t digest[32];
  gsize digest_size = sizeof digest;
  g_checksum_get_digest(checksum, digest, &digest_size);
  g_checksum_free(checksum);
  return std::string(reinterpret_cast<const char*>(digest), digest_size);
}

// "'sha256-" + Base64(digest) + "'".
std::string script_hash_source(const std::string& digest) {
  gchar* base64 = g_base64_encode(reinterpret_cast<const guchar*>(digest.data()), digest.size());
  std::string text = "'sha256-" + std::string(base64) + "'";
  g_free(base64);
  return text;
}

// A C++ string literal; octal escapes for everything outside printable ASCII
// so that no escape can swallow a following character.
std::string cpp_literal(std::string_view text) {
  std::string out = "\"";
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\' || c == '?' || byte < 0x20 || byte >= 0x7f) {
      char escape[5];
      std::snprintf(escape, sizeof escape, "\\%03o", byte);
      out += escape;
    } else {
      out += c;
    }
  }
  return out + "\"";
}

void replace(std::string& text, std::string_view placeholder, std::string_view value) {
  const std::size_t at = text.find(placeholder);
  text.replace(at, placeholder.size(), value);
}

bool is_identifier(std::string_view part) {
  if (part.empty() || std::isdigit(static_cast<unsigned char>(part.front()))) return false;
  return std::all_of(part.begin(), part.end(), [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
  });
}

// Splits "a::b::f" into its namespace "a::b" and name "f".
std::pair<std::string, std::string> split_function(const std::string& function) {
  const std::size_t cut = function.rfind("::");
  std::string ns = cut == std::string::npos ? "" : function.substr(0, cut);
  std::string name = cut == std::string::npos ? function : function.substr(cut + 2);
  bool valid = is_identifier(name);
  for (std::size_t start = 0; valid && !ns.empty();) {
    const std::size_t end = ns.find("::", start);
    valid = is_identifier(std::string_view(ns).substr(start, end - start));
    if (end == std::string::npos) break;
    start = end + 2;
  }
  if (!valid) fail(function, "not a qualified C++ function name");
  return {ns, name};
}

std::string assembler_string(const std::string& text) {
  std::string out = "\"";
  for (const char c : text) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

void write_file(const fs::path& path, std::string_view content) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(content.data(), static_cast<std::streamsize>(content.size()));
  out.close();
  if (!out) fail(path, "cannot write file");
}

// Writes `content` to a temporary name beside `path`, then renames it over `path`.
void replace_file(const fs::path& path, std::string_view content) {
  const fs::path temporary = fs::path(path).concat(".tmp");
  write_file(temporary, content);
  std::error_code ec;
  fs::rename(temporary, path, ec);
  if (ec) {
    fs::remove(temporary, ec);
    fail(path, error_text(ec));
  }
}

std::string hex(std::string_view bytes) {
  static constexpr char digits[] = "0123456789abcdef";
  std::string out;
  for (const char c : bytes) {
    out += digits[static_cast<unsigned char>(c) >> 4];
    out += digits[static_cast<unsigned char>(c) & 0xF];
  }
  return out;
}

// Blobs of earlier runs (<prefix>.<hash>.bin) other than `keep`; failures to
// remove them leave only unused files.
void remove_other_blobs(const fs::path& prefix, const fs::path& keep) {
  std::error_code ec;
  const fs::path dir = prefix.has_parent_path() ? prefix.parent_path() : fs::path(".");
  const std::string stem = prefix.filename().string() + ".";
  std::vector<fs::path> stale;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.starts_with(stem) && name.ends_with(".bin") && name.size() == stem.size() + 16 + 4 &&
        it->path().filename() != keep.filename())
      stale.push_back(it->path());
  }
  for (const fs::path& path : stale) fs::remove(path, ec);
}

}  // namespace

std::optional<GenerateError> generate_asset_table(const GenerateOptions& options) {
  const fs::path& root = options.source_dir;
  const fs::path asm_path = fs::path(options.output_prefix).concat(".S");
  const fs::path cpp_path = fs::path(options.output_prefix).concat(".cpp");

  try {
    const auto [ns, name] = split_function(options.function);

    std::error_code ec;
    const fs::file_status root_status = fs::status(root, ec);
    if (ec || !fs::exists(root_status)) fail(root, "no such directory");
    if (!fs::is_directory(root_status)) fail(root, "not a directory");

    std::vector<fs::path> paths;
    walk(root, root, paths);
    if (paths.empty()) fail(root, "no files to pack");

    std::vector<File> files;
    std::vector<Stream> streams;
    // Files with the same digest and the same bytes share one stream.
    std::map<std::string, std::size_t> stream_of_digest;
    std::vector<std::string> script_hashes;
    for (const fs::path& path : paths) {
      std::vector<std::uint8_t> content = read_file(path);
      const std::string key = "/" + path.lexically_relative(root).generic_string();
      const std::string digest = sha256(content);
      if (key.ends_with(".js")) script_hashes.push_back(script_hash_source(digest));
      const std::size_t size = content.size();
      auto [it, added] = stream_of_digest.try_emplace(digest, streams.size());
      if (!added && streams[it->second].content != content) fail(path, "SHA-256 collision");
      if (added) {
        streams.push_back(Stream{std::move(content), {}, 0});
        streams.back().compressed = compress(path, streams.back().content);
      }
      files.push_back(File{key, it->second, size});
    }

    std::string blob;
    for (Stream& stream : streams) {
      stream.offset = blob.size();
      blob.append(stream.compressed.begin(), stream.compressed.end());
    }

    std::vector<std::string_view> keys;
    for (const File& file : files) keys.push_back(file.key);
    const auto index = generate_index(keys);
    if (!index) fail(root, "no perfect-hash index found for these paths");

    // The blob is named by its content and so is the symbol that carries it,
    // which ties the three outputs together: the assembler file pulls in the
    // blob of one hash and defines the symbol of that hash, and the source
    // uses that symbol with offsets into those bytes. The files are replaced
    // one by one, so a failure in between can leave a new assembler file
    // beside an old source, but such a pair names two different symbols and
    // fails to link: no source can be built against another run's bytes.
    const std::string blob_hash =
        hex(sha256(std::vector<std::uint8_t>(blob.begin(), blob.end()))).substr(0, 16);
    const fs::path bin_path = fs::path(options.output_prefix).concat("." + blob_hash + ".bin");

    // lexivane::content::f -> lexivane_asset_blob_lexivane_content_f_<hash>
    std::string symbol = "lexivane_asset_blob_";
    for (std::size_t i = 0; i < options.function.size(); ++i) {
      if (options.function.compare(i, 2, "::") == 0) {
        symbol += '_';
        ++i;
      } else {
        symbol += options.function[i];
      }
    }
    symbol += "_" + blob_hash;

    std::ostringstream entries;
    for (const std::size_t position : index->slot_order) {
      const File& file = files[position];
      const Stream& stream = streams[file.stream];
      entries << "    {std::string_view{" << cpp_literal(file.key) << ", " << file.key.size()
              << "}, std::span<const std::uint8_t>{kBlob + " << stream.offset << ", "
              << stream.compressed.size() << "}, " << file.size << "},\n";
    }
    std::ostringstream displacements;
    for (const Displacement& d : index->displacements) {
      displacements << "    {" << d.d1 << "u, " << d.d2 << "u},\n";
    }
    std::ostringstream hashes;
    if (script_hashes.empty()) {
      hashes << "constexpr std::span<const HashSource> kScriptHashes{};";
    } else {
      hashes << "// One per \".js\" file, in visiting order.\nconstexpr HashSource kScriptHashes[] "
                "= {\n";
      for (const std::string& text : script_hashes) {
        hashes << "    {HashKind::script, " << cpp_literal(text) << "},\n";
      }
      hashes << "};";
    }
    std::ostringstream function;
    if (!ns.empty()) function << "namespace " << ns << " {\n\n";
    function << "const lexivane::content::AssetTable& " << name << "() { return kTable; }\n";
    if (!ns.empty()) function << "\n}  // namespace " << ns << "\n";

    char key_text[32];
    std::snprintf(key_text, sizeof key_text, "0x%016llxULL",
                  static_cast<unsigned long long>(index->key));

    std::string cpp(kTableTemplate);
    replace(cpp, "{{BLOB_SYMBOL}}", symbol);
    replace(cpp, "{{BLOB_SIZE}}", std::to_string(blob.size()));
    replace(cpp, "{{BLOB_SYMBOL}}", symbol);
    replace(cpp, "{{ENTRIES}}", entries.str());
    replace(cpp, "{{DISPLACEMENTS}}", displacements.str());
    replace(cpp, "{{SCRIPT_HASHES}}", hashes.str());
    replace(cpp, "{{INDEX_KEY}}", key_text);
    replace(cpp, "{{FUNCTION_DEFINITION}}", function.str());

    std::ostringstream assembler;
    assembler << "/* Generated by lexivane_asset_gen; do not edit. The table's Brotli streams. */\n"
              << "  .section .rodata." << symbol << ",\"a\",@progbits\n"
              << "  .globl " << symbol << "\n"
              << "  .hidden " << symbol << "\n"
              << "  .type " << symbol << ", @object\n"
              << "  .balign 16\n"
              << symbol << ":\n"
              << "  .incbin " << assembler_string(fs::absolute(bin_path).string()) << "\n"
              << "  .size " << symbol << ", . - " << symbol << "\n"
              << "  .section .note.GNU-stack,\"\",@progbits\n";

    replace_file(bin_path, blob);
    replace_file(asm_path, assembler.str());
    replace_file(cpp_path, cpp);
    remove_other_blobs(options.output_prefix, bin_path);
    return std::nullopt;
  } catch (const Failure& failure) {
    return GenerateError{failure.path, failure.reason};
  } catch (const std::exception& error) {
    return GenerateError{root.string(), error.what()};
  }
}

}  // namespace lexivane::content::generator
