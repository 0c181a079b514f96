// ICU does the case mapping and the character boundaries; the white space set
// is ECMAScript's, which no ICU property gives exactly.
#include "lookup/text_rules.hpp"

#include <unicode/locid.h>
#include <unicode/unistr.h>
#include <unicode/utf8.h>

namespace lexivane::lookup {
namespace {

// The code point at `i` and the offset after it; ill-formed bytes come back as
// a negative value and move one byte on.
UChar32 next_code_point(std::string_view text, std::size_t& i) {
  UChar32 c;
  int32_t at = static_cast<int32_t>(i);
  U8_NEXT(reinterpret_cast<const uint8_t*>(text.data()), at, static_cast<int32_t>(text.size()), c);
  i = static_cast<std::size_t>(at);
  return c;
}

// Whether the code point at `i` is white space; moves `i` past it.
bool space_at(std::string_view text, std::size_t& i) {
  const UChar32 c = next_code_point(text, i);
  return c >= 0 && is_js_space(static_cast<char32_t>(c));
}

}  // namespace

// Tab, VT, FF, space, NBSP, U+FEFF, the space separators (Zs) and LF, CR, LS, PS.
bool is_js_space(char32_t c) {
  switch (c) {
    case 0x09:
    case 0x0A:
    case 0x0B:
    case 0x0C:
    case 0x0D:
    case 0x20:
    case 0xA0:
    case 0x1680:
    case 0x2028:
    case 0x2029:
    case 0x202F:
    case 0x205F:
    case 0x3000:
    case 0xFEFF:
      return true;
    default:
      return c >= 0x2000 && c <= 0x200A;
  }
}

std::string_view trim_js(std::string_view text) {
  std::size_t begin = 0;
  while (begin < text.size()) {
    std::size_t next = begin;
    if (!space_at(text, next)) break;
    begin = next;
  }
  std::size_t end = begin;
  std::size_t i = begin;
  while (i < text.size()) {
    if (!space_at(text, i)) end = i;
  }
  return text.substr(begin, end - begin);
}

std::string lower_case(std::string_view text) {
  // ASCII needs no ICU round trip, and most keys are ASCII.
  bool ascii = true;
  for (char c : text) ascii = ascii && static_cast<unsigned char>(c) < 0x80;
  if (ascii) {
    std::string out(text);
    for (char& c : out) {
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
  }
  icu::UnicodeString unicode = icu::UnicodeString::fromUTF8(
      icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
  unicode.toLower(icu::Locale::getRoot());
  std::string out;
  unicode.toUTF8String(out);
  return out;
}

bool has_myanmar_script(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size()) {
    const UChar32 c = next_code_point(text, i);
    if ((c >= 0x1000 && c <= 0x109F) || (c >= 0xA9E0 && c <= 0xA9FF) ||
        (c >= 0xAA60 && c <= 0xAA7F)) {
      return true;
    }
  }
  return false;
}

}  // namespace lexivane::lookup
