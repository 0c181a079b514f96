// Extension table and the sniff-then-extension rule of `content_type_for`.
#include "content/content_type.hpp"

#include <array>

#include "content/sniff.hpp"

namespace lexivane::content {
namespace {

using namespace std::string_view_literals;

// One row of the lookup table. Both views point at string literals, so a returned type stays valid
// for the life of the program.
struct ExtensionType {
  std::string_view extension;
  std::string_view content_type;
};

// Extensions are held in lower case without the dot. No extension appears twice, so the order of
// rows does not affect the result.
constexpr std::array kExtensions = {
    ExtensionType{"js"sv, "text/javascript"sv},
    ExtensionType{"mjs"sv, "text/javascript"sv},
    ExtensionType{"css"sv, "text/css"sv},
    ExtensionType{"less"sv, "text/css"sv},
    ExtensionType{"sass"sv, "text/css"sv},
    ExtensionType{"styl"sv, "text/css"sv},
    ExtensionType{"html"sv, "text/html"sv},
    ExtensionType{"json"sv, "application/json"sv},
    ExtensionType{"jsonld"sv, "application/ld+json"sv},
    ExtensionType{"txt"sv, "text/plain"sv},
    ExtensionType{"svg"sv, "image/svg+xml"sv},
    ExtensionType{"ico"sv, "image/vnd.microsoft.icon"sv},
    ExtensionType{"csv"sv, "text/csv"sv},
    ExtensionType{"rtf"sv, "application/rtf"sv},
    ExtensionType{"mp4"sv, "video/mp4"sv},
    ExtensionType{"bin"sv, "application/octet-stream"sv},
};

constexpr std::string_view kDefaultType = "text/html";

}  // namespace

std::string_view content_type_for_extension(std::string_view extension) noexcept {
  for (const ExtensionType& row : kExtensions) {
    if (row.extension == extension) return row.content_type;
  }
  return kDefaultType;
}

std::string_view content_type_for(std::span<const std::uint8_t> body, std::string_view p) noexcept {
  // The suffix test is case-sensitive: "a.svg" skips sniffing, while "a.SVG" is still sniffed.
  if (!p.ends_with(".svg")) {
    const auto sniffed = sniff_content_type(body);
    // A sniffed "text/plain" is too general to settle the type, so an XML feed named "feed.json"
    // falls through and becomes "application/json".
    if (sniffed && *sniffed != "text/plain") return *sniffed;
  }
  const std::size_t dot = p.rfind('.');
  // Only the text after the last dot counts: "a.tar.gz" looks up "gz", and "a." looks up an empty
  // extension. Both get the default.
  return content_type_for_extension(dot == std::string_view::npos ? p : p.substr(dot + 1));
}

}  // namespace lexivane::content
