// Many short texts kept in one buffer: a record holds 8-byte references
// instead of a std::string each, which keeps the decoded dictionary compact.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace lexivane::lookup {

struct TextRef {
  std::uint32_t offset = 0;
  std::uint32_t length = 0;
};

class TextPool {
 public:
  TextRef add(std::string_view text) {
    const TextRef ref{static_cast<std::uint32_t>(buffer_.size()),
                      static_cast<std::uint32_t>(text.size())};
    buffer_.append(text);
    return ref;
  }
  std::string_view view(TextRef ref) const {
    return std::string_view(buffer_).substr(ref.offset, ref.length);
  }
  void shrink() { buffer_.shrink_to_fit(); }

 private:
  std::string buffer_;
};

}  // namespace lexivane::lookup
