// Parser and formatter of SemanticVersion.
#include "config/semantic_version.hpp"

#include <algorithm>
#include <charconv>

namespace lexivane::config {
namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Plain ASCII comparisons keep the answer independent of the locale and refuse the bytes of
// multi-byte characters.
bool is_identifier_char(char c) {
  return is_digit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-';
}

bool all_digits(std::string_view s) { return std::all_of(s.begin(), s.end(), is_digit); }

std::optional<std::uint64_t> parse_number(std::string_view s) {
  // "0" passes and "01" does not. The digit check also rules out signs and spaces before the
  // conversion.
  if (s.empty() || !all_digits(s) || (s.size() > 1 && s.front() == '0')) return std::nullopt;
  std::uint64_t value = 0;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
  // Digits alone may still overflow: 18446744073709551616 is one above the 64-bit maximum and is
  // refused here.
  if (ec != std::errc{} || end != s.data() + s.size()) return std::nullopt;
  return value;
}

// Checks every dot-separated identifier of a pre-release or build part.
bool valid_identifiers(std::string_view part, bool numeric_without_leading_zero) {
  // Each pass checks one identifier and drops it with its dot. A trailing dot, as in "a.", leaves
  // an empty rest that the next pass refuses.
  while (true) {
    const auto dot = part.find('.');
    const auto id = part.substr(0, dot);
    if (id.empty() || !std::all_of(id.begin(), id.end(), is_identifier_char)) return false;
    // "0" and "0a" pass, while "01" is refused when the flag is set.
    if (numeric_without_leading_zero && id.size() > 1 && id.front() == '0' && all_digits(id)) {
      return false;
    }
    if (dot == std::string_view::npos) return true;
    part.remove_prefix(dot + 1);
  }
}

}  // namespace

std::string SemanticVersion::to_string() const {
  std::string text =
      std::to_string(major) + '.' + std::to_string(minor) + '.' + std::to_string(patch);
  if (!pre_release.empty()) text += '-' + pre_release;
  if (!build.empty()) text += '+' + build;
  return text;
}

std::optional<SemanticVersion> parse_semantic_version(std::string_view text) {
  SemanticVersion version;

  // The build part may hold '-', so it is cut off first; the core holds neither.
  if (const auto plus = text.find('+'); plus != std::string_view::npos) {
    const auto build = text.substr(plus + 1);
    // Build identifiers may have leading zeros, so "+001" is accepted. A second '+' is no
    // identifier character and fails here.
    if (!valid_identifiers(build, false)) return std::nullopt;
    version.build = build;
    text = text.substr(0, plus);
  }
  // The first dash starts the pre-release and later ones belong to it: "10.20.30-alpha-1" gives
  // "alpha-1".
  if (const auto dash = text.find('-'); dash != std::string_view::npos) {
    const auto pre = text.substr(dash + 1);
    if (!valid_identifiers(pre, true)) return std::nullopt;
    version.pre_release = pre;
    text = text.substr(0, dash);
  }

  std::uint64_t* const parts[] = {&version.major, &version.minor, &version.patch};
  for (std::size_t i = 0; i < 3; ++i) {
    const auto dot = text.find('.');
    if ((i < 2) == (dot == std::string_view::npos)) return std::nullopt;
    const auto number = parse_number(text.substr(0, dot));
    if (!number) return std::nullopt;
    *parts[i] = *number;
    text = i < 2 ? text.substr(dot + 1) : std::string_view{};
  }
  return version;
}

}  // namespace lexivane::config
