// The page's spelling.ts in C++: the same length and letter-set tables, the
// same banded alignment cost (EDIT per edit, one more per far substitution)
// and the same ranking, over code points of UTF-8 text.
#include "lookup/spelling.hpp"

#include <unicode/uscript.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <array>
#include <bit>
#include <string>

#include "lookup/double_metaphone.hpp"
#include "lookup/text_rules.hpp"

namespace lexivane::lookup {
namespace {

// A cost packs two counts: cost / edit is the number of edits and cost % edit the number of far
// substitutions. Two edits, one of them a far substitution, cost 33. With at most two edits in
// reach, the remainder never carries into the edit count.
constexpr int edit = 16;
// Stands for a cell outside the band: above every limit, yet small enough that adding a few edits
// cannot overflow an int.
constexpr int far = 1 << 20;

// Neighbours on QWERTY: beside in the row, and touching in the staggered rows
// above and below.
const std::array<std::array<bool, 26>, 26>& neighbour_table() {
  static const auto table = [] {
    std::array<std::array<bool, 26>, 26> t{};
    const std::array<std::string_view, 3> rows = {"qwertyuiop", "asdfghjkl", "zxcvbnm"};
    const auto mark = [&](char a, int row, int column) {
      if (row < 0 || row >= 3 || column < 0 ||
          column >= static_cast<int>(rows[static_cast<std::size_t>(row)].size())) {
        return;
      }
      t[static_cast<std::size_t>(a - 'a')][static_cast<std::size_t>(
          rows[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)] - 'a')] = true;
    };
    for (int row = 0; row < 3; ++row) {
      const std::string_view keys = rows[static_cast<std::size_t>(row)];
      for (int column = 0; column < static_cast<int>(keys.size()); ++column) {
        const char a = keys[static_cast<std::size_t>(column)];
        mark(a, row, column - 1);
        mark(a, row, column + 1);
        // Each row sits half a key to the right of the one above, so a key touches its own column
        // and the next one above, and the previous column and its own below. For s at row 1,
        // column 1, these are w and e, then z and x.
        mark(a, row - 1, column);
        mark(a, row - 1, column + 1);
        mark(a, row + 1, column - 1);
        mark(a, row + 1, column);
      }
    }
    return t;
  }();
  return table;
}

bool neighbours(char32_t a, char32_t b) {
  if (a < U'a' || a > U'z' || b < U'a' || b > U'z') return false;
  return neighbour_table()[a - U'a'][b - U'a'];
}

// Letters a to z have a bit each, and other characters share the top six. Hyphen (45) and
// apostrophe (39) both fall on bit 29. Sharing can only hide a difference, so the filter in
// did_you_mean may let extra keys through but loses none.
std::uint32_t letter_bit(char32_t c) {
  return c >= U'a' && c <= U'z' ? 1u << (c - U'a') : 1u << (26 + c % 6);
}

// The code points of well-formed UTF-8 `text` (ill-formed bytes as U+FFFD).
void code_points(std::string_view text, std::vector<char32_t>& out) {
  out.clear();
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
  const auto size = static_cast<std::int32_t>(text.size());
  for (std::int32_t i = 0; i < size;) {
    UChar32 c;
    U8_NEXT(bytes, i, size, c);
    out.push_back(c < 0 ? U'\uFFFD' : static_cast<char32_t>(c));
  }
}

std::size_t code_point_count(std::string_view text) {
  std::size_t n = 0;
  for (const char byte : text) n += (static_cast<unsigned char>(byte) & 0xC0) != 0x80;
  return n;
}

bool has_latin(const std::vector<char32_t>& text) {
  return std::any_of(text.begin(), text.end(), [](char32_t c) {
    UErrorCode status = U_ZERO_ERROR;
    return uscript_getScript(static_cast<UChar32>(c), &status) == USCRIPT_LATIN &&
           U_SUCCESS(status);
  });
}

// The cheapest alignment's cost, or -1 past `reach` edits; see spelling.ts.
int alignment_cost(const std::vector<char32_t>& query, const std::vector<char32_t>& key, int reach,
                   std::array<std::vector<int>, 3>& rows) {
  const int m = static_cast<int>(query.size());
  const int n = static_cast<int>(key.size());
  // The dearest allowed result makes every edit a far substitution: 34 for a reach of 2, still
  // below the 48 of three edits.
  const int limit = reach * edit + reach;
  int* before = rows[0].data();
  int* previous = rows[1].data();
  int* current = rows[2].data();
  for (int j = 0; j <= m; ++j) previous[j] = j <= reach ? j * edit : far;
  int least_before = 0;
  for (int i = 1; i <= n; ++i) {
    const char32_t k = key[static_cast<std::size_t>(i - 1)];
    const int low = std::max(1, i - reach);
    const int high = std::min(m, i + reach);
    // The cells on both sides of the band are set because the rows are reused and would otherwise
    // supply values from earlier rows or keys.
    current[low - 1] = low == 1 && i <= reach ? i * edit : far;
    if (high < m) current[high + 1] = far;
    int least = current[low - 1];
    for (int j = low; j <= high; ++j) {
      const char32_t q = query[static_cast<std::size_t>(j - 1)];
      int cost = q == k ? previous[j - 1] : previous[j - 1] + edit + (neighbours(q, k) ? 0 : 1);
      cost = std::min({cost, current[j - 1] + edit, previous[j] + edit});
      // Two neighbouring characters swapped count as one edit: "teh" against "the" costs 16, taken
      // from the row two back.
      if (i > 1 && j > 1 && q == key[static_cast<std::size_t>(i - 2)] &&
          query[static_cast<std::size_t>(j - 2)] == k && q != k) {
        cost = std::min(cost, before[j - 2] + edit);
      }
      current[j] = cost;
      least = std::min(least, cost);
    }
    // One row past the limit is not enough to stop, since a swap in the next row can still start
    // from the row before it.
    if (least > limit && least_before > limit) return -1;
    least_before = least;
    std::swap(before, previous);
    std::swap(previous, current);
  }
  return previous[m] <= limit ? previous[m] : -1;
}

bool sounds_alike(const SoundCodes& a, const SoundCodes& b) {
  for (const std::string* code : {&a.primary, &a.alternate}) {
    // Empty codes are passed over, or two words without any code would count as alike.
    if (!code->empty() && (*code == b.primary || *code == b.alternate)) return true;
  }
  return false;
}

}  // namespace

SpellingIndex::SpellingIndex(const Dictionary& dictionary) : dictionary_(&dictionary) {}

void SpellingIndex::build() const {
  const auto count = static_cast<std::uint32_t>(dictionary_->english_key_count());
  std::vector<std::uint32_t> lengths(count);
  std::size_t longest = 0;
  for (std::uint32_t i = 0; i < count; ++i) {
    lengths[i] = static_cast<std::uint32_t>(code_point_count(dictionary_->key(i)));
    longest = std::max<std::size_t>(longest, lengths[i]);
  }
  // A counting sort by length. Counts go in one place late, so the running sum turns them into
  // starts: lengths 2, 3, 2 give 0, 0, 0, 2, 3, putting length 2 at 0 to 1 and length 3 at 2. Keys
  // are placed in ascending position, which keeps collation order within a length.
  length_start_.assign(longest + 2, 0);
  for (const std::uint32_t length : lengths) length_start_[length + 1]++;
  for (std::size_t n = 1; n < length_start_.size(); ++n) length_start_[n] += length_start_[n - 1];
  std::vector<std::uint32_t> next(length_start_.begin(), length_start_.end() - 1);
  positions_.resize(count);
  letters_.resize(count);
  std::vector<char32_t> key;
  for (std::uint32_t i = 0; i < count; ++i) {
    const std::uint32_t at = next[lengths[i]]++;
    positions_[at] = i;
    code_points(dictionary_->key(i), key);
    std::uint32_t set = 0;
    for (const char32_t c : key) set |= letter_bit(c);
    letters_[at] = set;
  }
}

std::vector<std::uint32_t> SpellingIndex::did_you_mean(std::string_view query,
                                                       std::size_t limit) const {
  if (limit == 0) return {};
  const std::string text = lower_case(trim_js(query));
  std::vector<char32_t> q;
  code_points(text, q);
  if (q.empty() || !has_latin(q)) return {};
  // Queries are const and may run at once on several threads; call_once lets one build the tables
  // while the others wait.
  std::call_once(built_, [this] { build(); });
  const int longest = static_cast<int>(length_start_.size()) - 2;
  const int m = static_cast<int>(q.size());
  const int reach = m <= 4 ? 1 : 2;
  if (m > longest + reach) return {};
  std::uint32_t query_set = 0;
  for (const char32_t c : q) query_set |= letter_bit(c);

  struct Found {
    std::uint32_t position;
    int cost;
    int sound;
  };
  std::vector<Found> found;
  std::array<std::vector<int>, 3> rows;
  for (std::vector<int>& row : rows) row.assign(static_cast<std::size_t>(m) + 2, 0);
  std::vector<char32_t> key;
  for (int n = std::max(0, m - reach); n <= std::min(longest, m + reach); ++n) {
    // A length difference already uses up edits, and each edit left can explain one letter found
    // on one side only. With m = 5, n = 6 and reach 2, the query may have one letter the key
    // lacks, and the key two the query lacks. Keys beyond that skip the costlier alignment.
    const int query_only = reach - std::max(0, n - m);
    const int key_only = reach - std::max(0, m - n);
    for (std::uint32_t at = length_start_[static_cast<std::size_t>(n)];
         at < length_start_[static_cast<std::size_t>(n) + 1]; ++at) {
      const std::uint32_t set = letters_[at];
      if (std::popcount(query_set & ~set) > query_only ||
          std::popcount(set & ~query_set) > key_only) {
        continue;
      }
      const std::uint32_t position = positions_[at];
      code_points(dictionary_->key(position), key);
      const int cost = alignment_cost(q, key, reach, rows);
      if (cost >= 0) found.push_back({position, cost, 0});
    }
  }
  if (found.empty()) return {};
  const SoundCodes query_codes = double_metaphone(text);
  for (Found& f : found) {
    f.sound = sounds_alike(double_metaphone(dictionary_->key(f.position)), query_codes) ? 0 : 1;
  }
  // Fewer edits come first, then keys that sound like the query, then fewer far substitutions. A
  // key at 17 that sounds alike therefore precedes one at 16 that does not. Position settles the
  // remaining ties, so the order is fully determined.
  std::sort(found.begin(), found.end(), [](const Found& a, const Found& b) {
    const int distance_a = a.cost / edit;
    const int distance_b = b.cost / edit;
    if (distance_a != distance_b) return distance_a < distance_b;
    if (a.sound != b.sound) return a.sound < b.sound;
    if (a.cost % edit != b.cost % edit) return a.cost % edit < b.cost % edit;
    return a.position < b.position;
  });
  std::vector<std::uint32_t> out;
  for (std::size_t i = 0; i < found.size() && i < limit; ++i) out.push_back(found[i].position);
  return out;
}

}  // namespace lexivane::lookup
