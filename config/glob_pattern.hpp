// Glob-style label patterns ('*' any run of characters, '?' one character),
// compiled once into a GLib GPatternSpec that this wrapper owns.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

struct _GPatternSpec;

namespace lexivane::config {

class GlobPattern {
 public:
  // Nothing for a pattern GLib cannot match as meant: an empty or non-UTF-8
  // text, or one using bracket, brace or escape syntax, which GPatternSpec would
  // take literally instead of as a class, alternation or escape.
  static std::optional<GlobPattern> compile(std::string_view pattern);

  GlobPattern(const GlobPattern& other);
  GlobPattern& operator=(const GlobPattern& other);
  GlobPattern(GlobPattern&&) noexcept = default;
  GlobPattern& operator=(GlobPattern&&) noexcept = default;
  ~GlobPattern() = default;

  bool matches(std::string_view label) const;
  const std::string& text() const noexcept { return text_; }

 private:
  struct Free {
    void operator()(_GPatternSpec* spec) const noexcept;
  };

  GlobPattern(std::string text, _GPatternSpec* spec) : text_(std::move(text)), spec_(spec) {}

  std::string text_;
  std::unique_ptr<_GPatternSpec, Free> spec_;
};

}  // namespace lexivane::config
