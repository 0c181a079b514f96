// Names the content type of a body from its leading bytes, by a fixed table of
// file signatures tried in order: binary formats first (executables, e-books,
// images, video, audio, fonts, office documents, archives), then the three
// text kinds HTML, XML and shell script. No other text kind has a signature,
// so scripts, style sheets, JSON and plain text are never typed here.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace lexivane::content {

// The type of the first signature that matches, or nothing.
std::optional<std::string_view> sniff_content_type(std::span<const std::uint8_t> body) noexcept;

}  // namespace lexivane::content
