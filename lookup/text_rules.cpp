// ICU does the case mapping and the character boundaries; the white space set
// is ECMAScript's, which no ICU property gives exactly.
#include "lookup/text_rules.hpp"

#include <unicode/locid.h>
#include <unicode/normalizer2.h>
#include <unicode/unistr.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <stdexcept>
#include <vector>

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

constexpr char16_t pwa = 0x1066;
constexpr char16_t tha = 0x1065;
constexpr char16_t digit_zero = 0x1040;

// The order of the signs after a letter, as Sgaw Karen text stores them (the
// page's karen_form.ts says why each is where it is): medials ျ ြ ွ ှ ၠ, ေ,
// the upper vowels, the lower vowels, ့, ါ ာ ၢ, ၣ ၤ, း, asat. Signs of one
// rank sort by code point; 0 is no sign.
int sign_rank(char16_t c) {
  switch (c) {
    case 0x103B:
      return 1;
    case 0x103C:
      return 2;
    case 0x103D:
      return 3;
    case 0x103E:
      return 4;
    case 0x1060:
      return 5;
    case 0x1031:
      return 6;
    case 0x102D:
    case 0x102E:
    case 0x1032:
    case 0x1036:
      return 7;
    case 0x102F:
    case 0x1030:
      return 8;
    case 0x1037:
      return 9;
    case 0x102B:
    case 0x102C:
    case 0x1062:
      return 10;
    case 0x1063:
    case 0x1064:
      return 11;
    case 0x1038:
      return 12;
    case 0x103A:
      return 13;
    default:
      return 0;
  }
}

bool is_invisible(char16_t c) { return (c >= 0x200B && c <= 0x200D) || c == 0x2060 || c == 0xFEFF; }

// Appends the signs of `run` in order, each once, and empties it.
void flush_signs(std::vector<char16_t>& run, icu::UnicodeString& out) {
  std::sort(run.begin(), run.end(), [](char16_t a, char16_t b) {
    const int ra = sign_rank(a), rb = sign_rank(b);
    return ra != rb ? ra < rb : a < b;
  });
  char16_t last = 0;
  for (const char16_t sign : run) {
    if (sign != last) out.append(sign);
    last = sign;
  }
  run.clear();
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

std::string karen_form(std::string_view text) {
  bool ascii = true;
  for (char c : text) ascii = ascii && static_cast<unsigned char>(c) < 0x80;
  if (ascii) return lower_case(text);

  const icu::UnicodeString unicode = icu::UnicodeString::fromUTF8(
      icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
  icu::UnicodeString lower;
  for (int32_t i = 0; i < unicode.length(); ++i) {
    if (!is_invisible(unicode[i])) lower.append(unicode[i]);
  }
  lower.toLower(icu::Locale::getRoot());

  icu::UnicodeString signs;
  std::vector<char16_t> run;
  for (int32_t i = 0; i < lower.length(); ++i) {
    char16_t c = lower[i];
    if (c == tha) c = 0x102C;
    if (c == digit_zero) c = 0x101D;
    if (sign_rank(c) > 0) {
      run.push_back(c);
    } else if (c == pwa) {
      flush_signs(run, signs);
      signs.append(static_cast<char16_t>(0x1015));
      run.push_back(0x103E);
    } else {
      flush_signs(run, signs);
      signs.append(c);
    }
  }
  flush_signs(run, signs);

  UErrorCode status = U_ZERO_ERROR;
  const icu::Normalizer2* nfc = icu::Normalizer2::getNFCInstance(status);
  // Most text is in NFC already, which the check finds without a copy.
  if (U_SUCCESS(status) && !nfc->isNormalized(signs, status) && U_SUCCESS(status)) {
    signs = nfc->normalize(signs, status);
  }
  if (U_FAILURE(status)) {
    throw std::runtime_error(std::string("ICU's NFC normalization failed: ") + u_errorName(status));
  }
  std::string out;
  signs.toUTF8String(out);
  return out;
}

}  // namespace lexivane::lookup
