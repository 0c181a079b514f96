// A line-by-line port of the npm package double-metaphone 2.0.1 (index.js),
// kept close to it so that the two can be read side by side; the test
// lookup_double_metaphone holds it to the package over every word of the CMU
// Pronouncing Dictionary. JavaScript reads past either end of a string as
// `undefined`, which equals no letter and tests as no vowel: `at` gives 0
// there, which does the same. `slice` has JavaScript's rules for negative and
// out-of-range ends, on which some of the package's tests rely.
//
// The package's notice:
//
// (The MIT License)
//
// Copyright (c) 2014 Titus Wormer <tituswormer@gmail.com>
//
// Permission is hereby granted, free of charge, to any person obtaining
// a copy of this software and associated documentation files (the
// 'Software'), to deal in the Software without restriction, including
// without limitation the rights to use, copy, modify, merge, publish,
// distribute, sublicense, and/or sell copies of the Software, and to
// permit persons to whom the Software is furnished to do so, subject to
// the following conditions:
//
// The above copyright notice and this permission notice shall be
// included in all copies or substantial portions of the Software.
//
// THE SOFTWARE IS PROVIDED 'AS IS', WITHOUT WARRANTY OF ANY KIND,
// EXPRESS OR IMPLIED, INCLUDING BUT NOT LIMITED TO THE WARRANTIES OF
// MERCHANTABILITY, FITNESS FOR A PARTICULAR PURPOSE AND NONINFRINGEMENT.
// IN NO EVENT SHALL THE AUTHORS OR COPYRIGHT HOLDERS BE LIABLE FOR ANY
// CLAIM, DAMAGES OR OTHER LIABILITY, WHETHER IN AN ACTION OF CONTRACT,
// TORT OR OTHERWISE, ARISING FROM, OUT OF OR IN CONNECTION WITH THE
// SOFTWARE OR THE USE OR OTHER DEALINGS IN THE SOFTWARE.
#include "lookup/double_metaphone.hpp"

#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

namespace lexivane::lookup {
namespace {

using Units = std::u16string;

// The 0 that Reader::at gives outside the text belongs to no set, so the rules can test neighbours
// near either end without a bounds check of their own.
bool one_of(char16_t c, std::u16string_view set) {
  return c != 0 && set.find(c) != std::u16string_view::npos;
}

bool contains(std::u16string_view text, std::u16string_view part) {
  return text.find(part) != std::u16string_view::npos;
}

// substr shortens its count to what is there, so a text shorter than `part` compares unequal
// instead of failing.
bool starts_with(std::u16string_view text, std::u16string_view part) {
  return text.substr(0, part.size()) == part;
}

// Owns the upper-cased, padded text. The views from slice and all point into text_, so they are
// valid for as long as this object lives and is not moved or changed.
class Reader {
 public:
  explicit Reader(Units text) : text_(std::move(text)) {}

  // The index is signed so that a look back such as index - 4 near the start is a negative number
  // that gives 0, rather than an unsigned wrap to a huge one.
  char16_t at(std::int64_t i) const {
    return i >= 0 && i < size() ? text_[static_cast<std::size_t>(i)] : 0;
  }

  // String.prototype.slice(start, end).
  std::u16string_view slice(std::int64_t start, std::int64_t end) const {
    const std::int64_t n = size();
    // A negative index counts back from the end and stops at 0; one past the end stops at n. With
    // "ACH" and its five spaces n is 8, so slice(-1, 5) runs from 7 to 5 and is empty. That is how
    // a rule looking two letters back fails quietly at the start of a word.
    const auto clamp = [n](std::int64_t i) {
      return i < 0 ? std::max<std::int64_t>(n + i, 0) : std::min(i, n);
    };
    const std::int64_t from = clamp(start);
    const std::int64_t to = clamp(end);
    if (from >= to) return {};
    return std::u16string_view(text_).substr(static_cast<std::size_t>(from),
                                             static_cast<std::size_t>(to - from));
  }
  std::u16string_view slice(std::int64_t start) const { return slice(start, size()); }

  std::u16string_view all() const { return text_; }

 private:
  std::int64_t size() const { return static_cast<std::int64_t>(text_.size()); }
  Units text_;
};

// Y counts as a vowel here. The accented letters that the main switch treats like vowels do not,
// so as neighbours they test as consonants.
bool vowel(char16_t c) { return one_of(c, u"AEIOUY"); }

// A single W or K anywhere in the text is enough. The result holds for the whole text and not for
// a position, which is why the caller works it out once before its loop.
bool slavo_germanic(std::u16string_view s) {
  return contains(s, u"W") || contains(s, u"K") || contains(s, u"CZ");
}

// The space keeps VANCE from matching VAN. A bare "VAN" does match, since the caller's padding
// supplies the space.
bool germanic(std::u16string_view s) {
  return starts_with(s, u"VAN ") || starts_with(s, u"VON ") || starts_with(s, u"SCH");
}

// Openings whose first letter is silent; the caller starts at the second letter, so KNIGHT is
// coded from its N.
bool initial_exception(std::u16string_view s) {
  for (const std::u16string_view start : {u"GN", u"KN", u"PN", u"WR", u"PS"}) {
    if (starts_with(s, start)) return true;
  }
  return false;
}

// /^CH(IA|EM|OR([^E])|YM|ARAC|ARIS)/
bool initial_greek_ch(std::u16string_view s) {
  if (!starts_with(s, u"CH")) return false;
  const std::u16string_view rest = s.substr(2);
  // OR needs one more character that is not E: CHORUS passes and CHORE fails. A bare "CHOR" passes
  // too, because the padding after it counts as that character.
  if (starts_with(rest, u"OR")) return rest.size() > 2 && rest[2] != u'E';
  return starts_with(rest, u"IA") || starts_with(rest, u"EM") || starts_with(rest, u"YM") ||
         starts_with(rest, u"ARAC") || starts_with(rest, u"ARIS");
}

// The caller passes the six characters from two before the C, so a match puts this very CH in the
// middle of the word part, as in ORCHID.
bool greek_ch(std::u16string_view s) {
  return contains(s, u"ORCHES") || contains(s, u"ARCHIT") || contains(s, u"ORCHID");
}

// /Y[\s\S]|E[BILPRSY]|I[BELN]/
bool initial_g_for_kj(std::u16string_view s) {
  // Writing p + 1 < size, not p < size - 1, keeps an empty view from wrapping round. The caller
  // passes two characters, so the pair is tested once.
  for (std::size_t p = 0; p + 1 < s.size(); ++p) {
    if (s[p] == u'Y' || (s[p] == u'E' && one_of(s[p + 1], u"BILPRSY")) ||
        (s[p] == u'I' && one_of(s[p + 1], u"BELN"))) {
      return true;
    }
  }
  return false;
}

// /^[DMR]ANGER/
bool initial_anger_exception(std::u16string_view s) {
  // The test for empty must come first, since substr(1) throws on an empty view. The caller passes
  // the first six characters, enough for DANGER, MANGER or RANGER.
  return !s.empty() && one_of(s[0], u"DMR") && starts_with(s.substr(1), u"ANGER");
}

bool alle(std::u16string_view s) { return contains(s, u"AS") || contains(s, u"OS"); }

// The caller passes the four characters after an S, the first being H, so these parts stand for
// HEIM, HOEK, HOLM and HOLZ.
bool h_for_s(std::u16string_view s) {
  return contains(s, u"EIM") || contains(s, u"OEK") || contains(s, u"OLM") || contains(s, u"OLZ");
}

// /E[DMNR]|UY|OO/
bool dutch_sch(std::u16string_view s) {
  for (std::size_t p = 0; p + 1 < s.size(); ++p) {
    if ((s[p] == u'E' && one_of(s[p + 1], u"DMNR")) || (s[p] == u'U' && s[p + 1] == u'Y') ||
        (s[p] == u'O' && s[p + 1] == u'O')) {
      return true;
    }
  }
  return false;
}

}  // namespace

// Walks the text once from left to right. Each case of the switch looks at the letters around
// index, appends to one or both codes, and moves index past the letters it has used up. Within a
// case the first rule that matches breaks out, so narrow rules stand before general ones and their
// order matters. The two codes can differ in length, as some rules append to one of them alone.
SoundCodes double_metaphone(std::string_view text) {
  const icu::UnicodeString value = icu::UnicodeString::fromUTF8(
      icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
  icu::UnicodeString upper = value;
  upper.toUpper(icu::Locale::getRoot());
  // The spaces let rules test for the end of a word with ' ', as with "IER " below, and they keep
  // slices with a negative start empty near the beginning.
  upper.append(u"     ");
  const Reader normalized(Units(upper.getBuffer(), static_cast<std::size_t>(upper.length())));
  const std::u16string_view all = normalized.all();

  std::string primary;
  std::string secondary;
  std::int64_t index = 0;
  // Measured before the padding is added, so that last is the final letter and not a space. For
  // empty text last is -1, the loop does not run, and both codes come out empty.
  const std::int64_t length = value.length();
  const std::int64_t last = length - 1;
  const bool is_slavo_germanic = slavo_germanic(all);
  const bool is_germanic = germanic(all);
  const auto characters = [&](std::int64_t i) { return normalized.at(i); };

  // Starting at 1 also switches off the rules for index == 0: the S of PSALM is not treated as an
  // initial S.
  if (initial_exception(all)) index++;

  // An initial X sounds as S. The vowel after it then stands at index 1 and adds nothing.
  if (characters(0) == u'X') {
    primary += 'S';
    secondary += 'S';
    index++;
  }

  // Every path through the switch has to advance index or the loop would not end. Steps of two to
  // four can carry it past length, so the test must be < and not !=.
  while (index < length) {
    // Read once per turn, before a case moves index, so next still means the letter after the
    // current one even where a case increments index before it appends.
    const char16_t previous = characters(index - 1);
    const char16_t next = characters(index + 1);
    const char16_t nextnext = characters(index + 2);
    std::u16string_view subvalue;

    switch (characters(index)) {
      case u'A':
      case u'E':
      case u'I':
      case u'O':
      case u'U':
      case u'Y':
      case u'\u00C0':
      case u'\u00CA':
      case u'\u00C9':
        // Vowels are coded at the start of the text alone, all of them as A; elsewhere they count
        // just as neighbours for the other rules.
        if (index == 0) {
          primary += 'A';
          secondary += 'A';
        }
        index++;
        break;
      case u'B':
        primary += 'P';
        secondary += 'P';
        if (next == u'B') index++;
        index++;
        break;
      case u'\u00C7':
        primary += 'S';
        secondary += 'S';
        index++;
        break;
      case u'C':
        // ACH after a consonant is K, but before E just in the two listed names. For BACHER the C
        // is at 2, so slice(0, 6) is the whole name. The comma expression sets subvalue when the E
        // makes the test necessary.
        if (previous == u'A' && next == u'H' && nextnext != u'I' && !vowel(characters(index - 2)) &&
            (nextnext != u'E' ||
             ((subvalue = normalized.slice(index - 2, index + 4)),
              !subvalue.empty() && (subvalue == u"BACHER" || subvalue == u"MACHER")))) {
          primary += 'K';
          secondary += 'K';
          index += 2;
          break;
        }
        if (index == 0 && normalized.slice(index + 1, index + 6) == u"AESAR") {
          primary += 'S';
          secondary += 'S';
          index += 2;
          break;
        }
        if (normalized.slice(index + 1, index + 4) == u"HIA") {
          primary += 'K';
          secondary += 'K';
          index += 2;
          break;
        }
        if (next == u'H') {
          // MICHAEL has its C at 2, A at 4 and E at 5, giving K and X, so its codes are MKL and
          // MXL.
          if (index > 0 && nextnext == u'A' && characters(index + 3) == u'E') {
            primary += 'K';
            secondary += 'X';
            index += 2;
            break;
          }
          if (index == 0 && initial_greek_ch(all)) {
            primary += 'K';
            secondary += 'K';
            index += 2;
            break;
          }
          if (is_germanic || greek_ch(normalized.slice(index - 2, index + 4)) || nextnext == u'T' ||
              nextnext == u'S' ||
              ((index == 0 || previous == u'A' || previous == u'E' || previous == u'O' ||
                previous == u'U') &&
               one_of(nextnext, u" BFHLMNRVW"))) {
            primary += 'K';
            secondary += 'K';
          } else if (index == 0) {
            primary += 'X';
            secondary += 'X';
          } else if (normalized.slice(0, 2) == u"MC") {
            primary += 'K';
            secondary += 'K';
          } else {
            primary += 'X';
            secondary += 'K';
          }
          index += 2;
          break;
        }
        if (next == u'Z' && normalized.slice(index - 2, index) != u"WI") {
          primary += 'S';
          secondary += 'X';
          index += 2;
          break;
        }
        if (normalized.slice(index + 1, index + 4) == u"CIA") {
          primary += 'X';
          secondary += 'X';
          index += 3;
          break;
        }
        // The C of an initial MC is left out, so that names such as MCCLELLAN are not read as
        // having a double C here.
        if (next == u'C' && !(index == 1 && characters(0) == u'M')) {
          if ((nextnext == u'I' || nextnext == u'E' || nextnext == u'H') &&
              normalized.slice(index + 2, index + 4) != u"HU") {
            // The view starts one letter before the first C. SUCCEED, with its C at 2, gives
            // "UCCEE" and so KS, as does ACCIDENT through the initial A. BACCHUS does not come
            // this far: its "HU" sends it to the plain K below.
            subvalue = normalized.slice(index - 1, index + 4);
            if ((index == 1 && previous == u'A') || subvalue == u"UCCEE" || subvalue == u"UCCES") {
              primary += "KS";
              secondary += "KS";
            } else {
              primary += 'X';
              secondary += 'X';
            }
            index += 3;
            break;
          }
          primary += 'K';
          secondary += 'K';
          index += 2;
          break;
        }
        if (next == u'G' || next == u'K' || next == u'Q') {
          primary += 'K';
          secondary += 'K';
          index += 2;
          break;
        }
        if (next == u'I' && (nextnext == u'E' || nextnext == u'O')) {
          primary += 'S';
          secondary += 'X';
          index += 2;
          break;
        }
        if (next == u'I' || next == u'E' || next == u'Y') {
          primary += 'S';
          secondary += 'S';
          index += 2;
          break;
        }
        primary += 'K';
        secondary += 'K';
        // In MAC CAFFREY the step of three passes the space and the second C as well, so the two
        // hard sounds are coded once.
        if (next == u' ' && (nextnext == u'C' || nextnext == u'G' || nextnext == u'Q')) {
          index += 3;
          break;
        }
        index++;
        break;
      case u'D':
        if (next == u'G') {
          // EDGE gives J and uses up the E too; EDGAR gives TK and leaves the A.
          if (nextnext == u'E' || nextnext == u'I' || nextnext == u'Y') {
            primary += 'J';
            secondary += 'J';
            index += 3;
          } else {
            primary += "TK";
            secondary += "TK";
            index += 2;
          }
          break;
        }
        if (next == u'T' || next == u'D') {
          primary += 'T';
          secondary += 'T';
          index += 2;
          break;
        }
        primary += 'T';
        secondary += 'T';
        index++;
        break;
      case u'F':
        if (next == u'F') index++;
        index++;
        primary += 'F';
        secondary += 'F';
        break;
      case u'G':
        if (next == u'H') {
          if (index > 0 && !vowel(previous)) {
            primary += 'K';
            secondary += 'K';
            index += 2;
            break;
          }
          if (index == 0) {
            if (nextnext == u'I') {
              primary += 'J';
              secondary += 'J';
            } else {
              primary += 'K';
              secondary += 'K';
            }
            index += 2;
            break;
          }
          // GH is silent when one of these letters stands shortly before it: two back in HUGH,
          // three back in BOUGH, four back in BROUGHT. Nothing is appended, but both letters are
          // still skipped.
          if (one_of(characters(index - 2), u"BHD") || one_of(characters(index - 3), u"BHD") ||
              one_of(characters(index - 4), u"BH")) {
            index += 2;
            break;
          }
          // LAUGH has its G at 3 and L at 0, so GH is F. Otherwise it is K, except after I, where
          // it adds nothing, as in NIGHT.
          if (index > 2 && previous == u'U' && one_of(characters(index - 3), u"CGLRT")) {
            primary += 'F';
            secondary += 'F';
          } else if (index > 0 && previous != u'I') {
            primary += 'K';
            secondary += 'K';
          }
          index += 2;
          break;
        }
        if (next == u'N') {
          // AGNES, with its G at 1 after a vowel, gives KN and N. The next branch swaps the two
          // for words such as SIGNOR, and CAGNEY, because of its EY, gets KN in both.
          if (index == 1 && vowel(characters(0)) && !is_slavo_germanic) {
            primary += "KN";
            secondary += 'N';
          } else if (normalized.slice(index + 2, index + 4) != u"EY" &&
                     normalized.slice(index + 1) != u"Y" && !is_slavo_germanic) {
            primary += 'N';
            secondary += "KN";
          } else {
            primary += "KN";
            secondary += "KN";
          }
          index += 2;
          break;
        }
        if (normalized.slice(index + 1, index + 3) == u"LI" && !is_slavo_germanic) {
          primary += "KL";
          secondary += 'L';
          index += 2;
          break;
        }
        if (index == 0 && initial_g_for_kj(normalized.slice(1, 3))) {
          primary += 'K';
          secondary += 'J';
          index += 2;
          break;
        }
        // GER gives K with J as the alternate, as in BURGER. DANGER is held back by the exception
        // and reaches the next rule, which gives J with K as the alternate.
        if ((normalized.slice(index + 1, index + 3) == u"ER" && previous != u'I' &&
             previous != u'E' && !initial_anger_exception(normalized.slice(0, 6))) ||
            (next == u'Y' && !one_of(previous, u"EGIR"))) {
          primary += 'K';
          secondary += 'J';
          index += 2;
          break;
        }
        if (next == u'E' || next == u'I' || next == u'Y' ||
            ((previous == u'A' || previous == u'O') && next == u'G' && nextnext == u'I')) {
          // GET comes here with "ET" after the G and is hard, as is a soft-looking G in a text
          // judged Germanic.
          if (normalized.slice(index + 1, index + 3) == u"ET" || is_germanic) {
            primary += 'K';
            secondary += 'K';
          } else {
            primary += 'J';
            // The trailing space ties this to the end of a word. ROGIER gets J in both codes,
            // where other soft Gs have K as the alternate.
            secondary += normalized.slice(index + 1, index + 5) == u"IER " ? 'J' : 'K';
          }
          index += 2;
          break;
        }
        if (next == u'G') index++;
        index++;
        primary += 'K';
        secondary += 'K';
        break;
      case u'H':
        // H is heard at the start before a vowel, or between two vowels. The first increment skips
        // that vowel, which would add nothing, and the second skips the H.
        if (vowel(next) && (index == 0 || vowel(previous))) {
          primary += 'H';
          secondary += 'H';
          index++;
        }
        index++;
        break;
      case u'J':
        if (normalized.slice(index, index + 4) == u"JOSE" || normalized.slice(0, 4) == u"SAN ") {
          // "JOSE" alone has a padding space at index 4 and gives H in both codes; JOSEPH has P
          // there and gives J and H.
          if (normalized.slice(0, 4) == u"SAN " || (index == 0 && characters(index + 4) == u' ')) {
            primary += 'H';
            secondary += 'H';
          } else {
            primary += 'J';
            secondary += 'H';
          }
          index++;
          break;
        }
        if (index == 0) {
          primary += 'J';
          secondary += 'A';
        } else if (!is_slavo_germanic && (next == u'A' || next == u'O') && vowel(previous)) {
          primary += 'J';
          secondary += 'H';
        } else if (index == last) {
          // A final J goes into the primary code alone.
          primary += 'J';
        } else if (previous != u'S' && previous != u'K' && previous != u'L' &&
                   !one_of(next, u"LTKSNMBZ")) {
          primary += 'J';
          secondary += 'J';
        } else if (next == u'J') {
          index++;
        }
        index++;
        break;
      case u'K':
        if (next == u'K') index++;
        primary += 'K';
        secondary += 'K';
        index++;
        break;
      case u'L':
        if (next == u'L') {
          if ((index == length - 3 &&
               ((previous == u'A' && nextnext == u'E') ||
                (previous == u'I' && (nextnext == u'O' || nextnext == u'A')))) ||
              (previous == u'A' && nextnext == u'E' &&
               (characters(last) == u'A' || characters(last) == u'O' ||
                alle(normalized.slice(last - 1, length))))) {
            primary += 'L';
            index += 2;
            break;
          }
          index++;
        }
        primary += 'L';
        secondary += 'L';
        index++;
        break;
      case u'M':
        // The B after UM is skipped at the end of the word, as in DUMB, or before ER, as in
        // PLUMBER.
        if (next == u'M' ||
            (previous == u'U' && next == u'B' &&
             (index + 1 == last || normalized.slice(index + 2, index + 4) == u"ER"))) {
          index++;
        }
        index++;
        primary += 'M';
        secondary += 'M';
        break;
      case u'N':
        if (next == u'N') index++;
        index++;
        primary += 'N';
        secondary += 'N';
        break;
      case u'\u00D1':
        index++;
        primary += 'N';
        secondary += 'N';
        break;
      case u'P':
        if (next == u'H') {
          primary += 'F';
          secondary += 'F';
          index += 2;
          break;
        }
        if (next == u'P' || next == u'B') index++;
        index++;
        primary += 'P';
        secondary += 'P';
        break;
      case u'Q':
        if (next == u'Q') index++;
        index++;
        primary += 'K';
        secondary += 'K';
        break;
      case u'R':
        // A final R after IE goes into the alternate code alone, as in French names: ROGIER gives
        // RJ and RJR. The tests further back keep the R in both codes after such endings as MEIER,
        // where an E stands three back.
        if (index == last && !is_slavo_germanic && previous == u'E' &&
            characters(index - 2) == u'I' && characters(index - 4) != u'M' &&
            characters(index - 3) != u'E' && characters(index - 3) != u'A') {
          secondary += 'R';
        } else {
          primary += 'R';
          secondary += 'R';
        }
        if (next == u'R') index++;
        index++;
        break;
      case u'S':
        if (next == u'L' && (previous == u'I' || previous == u'Y')) {
          index++;
          break;
        }
        if (index == 0 && normalized.slice(1, 5) == u"UGAR") {
          primary += 'X';
          secondary += 'S';
          index++;
          break;
        }
        if (next == u'H') {
          if (h_for_s(normalized.slice(index + 1, index + 5))) {
            primary += 'S';
            secondary += 'S';
          } else {
            primary += 'X';
            secondary += 'X';
          }
          index += 2;
          break;
        }
        if (next == u'I' && (nextnext == u'O' || nextnext == u'A')) {
          if (is_slavo_germanic) {
            primary += 'S';
            secondary += 'S';
          } else {
            primary += 'S';
            secondary += 'X';
          }
          index += 3;
          break;
        }
        // The X as alternate lets related names meet: SMITH gives SM0 and XMT, while SCHMIDT gives
        // XMT and SMT through the SCH rule below.
        if (next == u'Z' ||
            (index == 0 && (next == u'L' || next == u'M' || next == u'N' || next == u'W'))) {
          primary += 'S';
          secondary += 'X';
          if (next == u'Z') index++;
          index++;
          break;
        }
        if (next == u'C') {
          if (nextnext == u'H') {
            // The two letters after SCH decide. SCHOOL has "OO" and gives SK in both codes;
            // SCHENKER has "EN" and gives X with SK as the alternate.
            subvalue = normalized.slice(index + 3, index + 5);
            if (dutch_sch(subvalue)) {
              if (subvalue == u"ER" || subvalue == u"EN") {
                primary += 'X';
                secondary += "SK";
              } else {
                primary += "SK";
                secondary += "SK";
              }
              index += 3;
              break;
            }
            // At index 0 position 3 is the letter right after SCH. W is left out, so SCHWARTZ
            // gives X in both codes.
            if (index == 0 && !vowel(characters(3)) && characters(3) != u'W') {
              primary += 'X';
              secondary += 'S';
            } else {
              primary += 'X';
              secondary += 'X';
            }
            index += 3;
            break;
          }
          if (nextnext == u'I' || nextnext == u'E' || nextnext == u'Y') {
            primary += 'S';
            secondary += 'S';
            index += 3;
            break;
          }
          primary += "SK";
          secondary += "SK";
          index += 3;
          break;
        }
        subvalue = normalized.slice(index - 2, index);
        // A final S after AI or OI is silent in the primary code, as in ARTOIS. For a short word
        // the slice is empty and the S is coded in both.
        if (index == last && (subvalue == u"AI" || subvalue == u"OI")) {
          secondary += 'S';
        } else {
          primary += 'S';
          secondary += 'S';
        }
        if (next == u'S') index++;
        index++;
        break;
      case u'T':
        // The step of three stops at the N, which is then coded by its own case.
        if (next == u'I' && nextnext == u'O' && characters(index + 3) == u'N') {
          primary += 'X';
          secondary += 'X';
          index += 3;
          break;
        }
        if ((next == u'I' && nextnext == u'A') || (next == u'C' && nextnext == u'H')) {
          primary += 'X';
          secondary += 'X';
          index += 3;
          break;
        }
        // The primary code writes the TH sound as the digit 0. THOMAS and THAMES, with M at index
        // + 3, give T instead. For TTH, as in MATTHEW, the step of two ends on the H, which its
        // own case then drops because a consonant stands before it.
        if (next == u'H' || (next == u'T' && nextnext == u'H')) {
          if (is_germanic ||
              ((nextnext == u'O' || nextnext == u'A') && characters(index + 3) == u'M')) {
            primary += 'T';
            secondary += 'T';
          } else {
            primary += '0';
            secondary += 'T';
          }
          index += 2;
          break;
        }
        if (next == u'T' || next == u'D') index++;
        index++;
        primary += 'T';
        secondary += 'T';
        break;
      case u'V':
        if (next == u'V') index++;
        primary += 'F';
        secondary += 'F';
        index++;
        break;
      case u'W':
        if (next == u'R') {
          primary += 'R';
          secondary += 'R';
          index += 2;
          break;
        }
        // There is no break after this block: the tests below still run for an initial W and are
        // what move index.
        if (index == 0) {
          if (vowel(next)) {
            primary += 'A';
            secondary += 'F';
          } else if (next == u'H') {
            primary += 'A';
            secondary += 'A';
          }
        }
        // These endings and words hear W just in the alternate code, as F: EWSKI and OWSKY, texts
        // that begin with SCH, and a final W after a vowel.
        if (((previous == u'E' || previous == u'O') && next == u'S' && nextnext == u'K' &&
             (characters(index + 3) == u'I' || characters(index + 3) == u'Y')) ||
            normalized.slice(0, 3) == u"SCH" || (index == last && vowel(previous))) {
          secondary += 'F';
          index++;
          break;
        }
        // WICZ or WITZ is taken as a whole, so FILIPOWICZ ends in TS and FX and its CZ does not
        // reach the C case.
        if (next == u'I' && (nextnext == u'C' || nextnext == u'T') &&
            characters(index + 3) == u'Z') {
          primary += "TS";
          secondary += "FX";
          index += 4;
          break;
        }
        index++;
        break;
      case u'X':
        // A final X after AU or OU is silent, as in BREAUX.
        if (!(index == last && previous == u'U' &&
              (characters(index - 2) == u'A' || characters(index - 2) == u'O'))) {
          primary += "KS";
          secondary += "KS";
        }
        if (next == u'C' || next == u'X') index++;
        index++;
        break;
      case u'Z':
        if (next == u'H') {
          primary += 'J';
          secondary += 'J';
          index += 2;
          break;
        }
        // PIZZA takes this rule by its ZZA, giving S and TS. In a Slavo-Germanic text a Z after
        // the start does too, unless a T before it has already been coded.
        if ((next == u'Z' && (nextnext == u'A' || nextnext == u'I' || nextnext == u'O')) ||
            (is_slavo_germanic && index > 0 && previous != u'T')) {
          primary += 'S';
          secondary += "TS";
        } else {
          primary += 'S';
          secondary += 'S';
        }
        if (next == u'Z') index++;
        index++;
        break;
      // Spaces, digits, punctuation and other letters add nothing, yet they stay in the text as
      // neighbours. A second word is therefore coded on in the same pass, without the rules for
      // index == 0.
      default:
        index++;
    }
  }
  // The codes are returned at full length, with no cut to a fixed size; secondary fills the field
  // named alternate.
  return {std::move(primary), std::move(secondary)};
}

}  // namespace lexivane::lookup
