// A list of texts in one buffer, each followed by a NUL byte, for substring
// search over all of them at once: memmem (glibc's two-way search) runs
// through the whole buffer far faster than one search per text, which matters
// most for Myanmar script, where every character begins with the same byte.
// A query without NUL cannot match across the separator.
#pragma once

#include <string.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace lexivane::lookup {

class TextList {
 public:
  void add(std::string_view text) {
    starts_.push_back(static_cast<std::uint32_t>(buffer_.size()));
    buffer_.append(text);
    buffer_.push_back('\0');
  }
  void shrink() {
    buffer_.shrink_to_fit();
    starts_.shrink_to_fit();
  }
  std::size_t size() const { return starts_.size(); }
  std::string_view operator[](std::size_t i) const {
    const std::size_t end = i + 1 < starts_.size() ? starts_[i + 1] : buffer_.size();
    return std::string_view(buffer_).substr(starts_[i], end - starts_[i] - 1);
  }

  // Calls on_match(index, offset of the first occurrence in the text) for each
  // text containing `query`, in list order, while it returns true.
  template <typename OnMatch>
  void for_each_containing(std::string_view query, OnMatch on_match) const {
    if (query.find('\0') != std::string_view::npos) return;
    std::size_t from = 0;
    while (from < buffer_.size()) {
      const void* hit =
          memmem(buffer_.data() + from, buffer_.size() - from, query.data(), query.size());
      if (hit == nullptr) return;
      const auto at = static_cast<std::uint32_t>(static_cast<const char*>(hit) - buffer_.data());
      const std::size_t index =
          static_cast<std::size_t>(std::upper_bound(starts_.begin(), starts_.end(), at) -
                                   starts_.begin()) -
          1;
      if (!on_match(index, at - starts_[index])) return;
      from = index + 1 < starts_.size() ? starts_[index + 1] : buffer_.size();
    }
  }

 private:
  std::string buffer_;
  std::vector<std::uint32_t> starts_;
};

}  // namespace lexivane::lookup
