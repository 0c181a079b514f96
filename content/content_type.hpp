// The content type of a served body: the sniffed type when the body's leading
// bytes name one other than plain text, else the type of the request's
// extension. SVG is never sniffed, so an image that opens like XML or HTML is
// still typed as SVG.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace lexivane::content {

// `p` is the request path as resolution uses it (no leading "/"); the type is
// decided from it, not from the asset that answered.
std::string_view content_type_for(std::span<const std::uint8_t> body, std::string_view p) noexcept;

// The extension table alone: letter case matters, and anything unknown
// (including no extension) is "text/html".
std::string_view content_type_for_extension(std::string_view extension) noexcept;

}  // namespace lexivane::content
