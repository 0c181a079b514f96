// The walk over the records in form order, as the page's karen_slips.ts does
// it over UTF-16 units, here over the UTF-8 bytes of the matching forms: the
// distance columns of a beginning shared with the row before are kept, and a
// beginning out of reach rules out every row that shares it. The rows are in
// full byte order here (the page sorts by fewer units, to save time in the
// engine); the order only decides how much is shared, never the answers.
#include "lookup/karen_slips.hpp"

#include <unicode/utf8.h>

#include <algorithm>
#include <numeric>
#include <string>

#include "lookup/text_rules.hpp"

namespace lexivane::lookup {
namespace {

// Queries whose form is longer than this many code points get no offers (a pasted text).
constexpr std::size_t max_query = 64;
// Shared lengths are kept up to this many bytes; the walk never goes deeper.
constexpr std::size_t max_shared = 255;

// The combining signs of the Myanmar block (general category Mn or Mc);
// everything else is a letter for the costs.
bool is_mark(char32_t c) {
  return (c >= 0x102B && c <= 0x103E) || (c >= 0x1056 && c <= 0x1059) ||
         (c >= 0x105E && c <= 0x1060) || (c >= 0x1062 && c <= 0x1064) ||
         (c >= 0x1067 && c <= 0x106D) || (c >= 0x1071 && c <= 0x1074) ||
         (c >= 0x1082 && c <= 0x108D) || c == 0x108F || (c >= 0x109A && c <= 0x109D);
}

// The highest cost offered for a query of `letters` letters (see karen_slips.ts).
unsigned threshold(std::size_t letters) {
  return static_cast<unsigned>(std::min<std::size_t>(4, 1 + letters / 2));
}

unsigned weight(char32_t c) { return is_mark(c) ? 1 : 2; }

// The code point at `i`, moving `i` past it; ill-formed bytes as U+FFFD.
char32_t next_code_point(std::string_view text, std::size_t& i) {
  UChar32 c;
  auto at = static_cast<int32_t>(i);
  U8_NEXT(reinterpret_cast<const uint8_t*>(text.data()), at, static_cast<int32_t>(text.size()), c);
  i = static_cast<std::size_t>(at);
  return c < 0 ? char32_t{0xFFFD} : static_cast<char32_t>(c);
}

bool is_continuation(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) == 0x80; }

}  // namespace

KarenSlipIndex::KarenSlipIndex(const Dictionary& dictionary) : dictionary_(dictionary) {
  const auto count = static_cast<std::uint32_t>(dictionary.karen_record_count());
  order_.resize(count);
  std::iota(order_.begin(), order_.end(), std::uint32_t{0});
  // Byte order, which is code point order in UTF-8.
  std::sort(order_.begin(), order_.end(), [&](std::uint32_t a, std::uint32_t b) {
    const std::string_view fa = dictionary.karen_folded(a);
    const std::string_view fb = dictionary.karen_folded(b);
    return fa != fb ? fa < fb : a < b;
  });
  shared_.resize(count);
  for (std::size_t row = 1; row < count; ++row) {
    const std::string_view before = dictionary.karen_folded(order_[row - 1]);
    const std::string_view form = dictionary.karen_folded(order_[row]);
    const std::size_t most = std::min({before.size(), form.size(), max_shared});
    std::size_t n = 0;
    while (n < most && before[n] == form[n]) ++n;
    // Only whole code points are shared.
    while (n > 0 && n < form.size() && is_continuation(form[n])) --n;
    shared_[row] = static_cast<std::uint8_t>(n);
  }
}

std::vector<std::uint32_t> KarenSlipIndex::slips(std::string_view query, std::size_t limit) const {
  std::vector<std::uint32_t> offers;
  if (limit == 0) return offers;
  const std::string form = karen_form(query);
  const std::string_view text = trim_js(form);
  std::vector<char32_t> q;
  for (std::size_t i = 0; i < text.size() && q.size() <= max_query;) {
    q.push_back(next_code_point(text, i));
  }
  const std::size_t n = q.size();
  if (n == 0 || n > max_query) return offers;
  const auto letters = static_cast<std::size_t>(
      std::count_if(q.begin(), q.end(), [](char32_t c) { return !is_mark(c); }));
  const unsigned t = threshold(letters);
  const auto far = static_cast<std::uint8_t>(t + 1);  // every cost above t is kept as t + 1
  const char32_t last = q[n - 1];

  // Columns by depth in code points of the current row's form.
  const std::size_t max_depth = n + t;
  const std::size_t width = n + 1;
  std::vector<std::uint8_t> columns((max_depth + 1) * width);
  std::vector<std::size_t> offsets(max_depth + 1);  // bytes read up to each depth
  std::vector<std::uint8_t> best(max_depth + 1);    // lowest cost of a matched beginning so far
  unsigned cost = 0;
  for (std::size_t i = 0; i <= n; ++i) {
    columns[i] = static_cast<std::uint8_t>(std::min<unsigned>(cost, far));
    if (i < n) cost += weight(q[i]);
  }
  best[0] = far;

  // The records within reach, by cost.
  std::vector<std::vector<std::uint32_t>> reached(t + 1);
  std::size_t computed = 0;  // columns 0..computed hold for the previous row's form
  bool stopped = false;      // no record under the previous row's first stop_bytes comes nearer
  std::size_t stop_depth = 0;
  std::size_t stop_bytes = 0;
  for (std::size_t row = 0; row < order_.size(); ++row) {
    const std::uint32_t record = order_[row];
    const std::size_t common = row == 0 ? 0 : shared_[row];
    if (stopped && common >= stop_bytes) {
      // Its whole form, if it ends there, is no nearer: a whole form within
      // reach there has every query symbol matched, the last one included.
      if (best[stop_depth] <= t) reached[best[stop_depth]].push_back(record);
      continue;
    }
    stopped = false;
    const std::string_view f = dictionary_.karen_folded(record);
    while (offsets[computed] > common) --computed;
    // Both ways of counting need n - t code points of a form, so at least as many bytes.
    if (f.size() + t < n) continue;
    std::size_t depth = computed;
    bool dead = false;
    while (offsets[depth] < f.size()) {
      const std::size_t j = depth + 1;
      const std::size_t low = j > t ? j - t : 0;
      const std::size_t high = std::min(n, j + t);
      if (low > high) {
        dead = true;  // longer than any offer reaches
        break;
      }
      std::size_t next = offsets[depth];
      const char32_t c = next_code_point(f, next);
      const bool mark = is_mark(c);
      std::uint8_t* column = &columns[j * width];
      const std::uint8_t* before = column - width;
      std::uint8_t column_min = far;
      if (low > 0) column[low - 1] = far;
      for (std::size_t i = low; i <= high; ++i) {
        unsigned d = before[i] + (mark ? 1u : 2u);
        if (i > 0) {
          d = std::min(d, column[i - 1] + weight(q[i - 1]));
          const unsigned swap = q[i - 1] == c ? 0 : (mark && is_mark(q[i - 1]) ? 1 : 2);
          d = std::min(d, before[i - 1] + swap);
        }
        column[i] = static_cast<std::uint8_t>(std::min<unsigned>(d, far));
        column_min = std::min(column_min, column[i]);
      }
      if (high < n) column[high + 1] = far;
      // A beginning that ends on the query's last symbol, matched as it stands.
      best[j] = best[depth];
      const std::size_t apart = n > j ? n - j : j - n;
      if (c == last && apart <= t) best[j] = std::min(best[j], before[n - 1]);
      offsets[j] = next;
      depth = j;
      if (column_min > t) {
        dead = true;
        break;
      }
    }
    computed = depth;
    if (dead) {
      // Nothing past a dead column comes nearer, for this record or any sharing its beginning.
      stopped = true;
      stop_depth = depth;
      stop_bytes = offsets[depth];
    }
    unsigned record_cost = best[depth];
    const std::size_t apart = n > depth ? n - depth : depth - n;
    if (offsets[depth] == f.size() && apart <= t) {
      record_cost = std::min<unsigned>(record_cost, columns[depth * width + n]);
    }
    if (record_cost <= t) reached[record_cost].push_back(record);
  }

  // By cost, then file order, a record bringing the later records of the same
  // form along.
  for (std::vector<std::uint32_t>& records : reached) {
    std::sort(records.begin(), records.end());
    std::vector<bool> taken(records.size());
    for (std::size_t k = 0; k < records.size(); ++k) {
      if (taken[k]) continue;
      const std::string_view same_form = dictionary_.karen_folded(records[k]);
      for (std::size_t same = k; same < records.size(); ++same) {
        if (taken[same] || dictionary_.karen_folded(records[same]) != same_form) continue;
        taken[same] = true;
        offers.push_back(records[same]);
        if (offers.size() == limit) return offers;
      }
    }
  }
  return offers;
}

}  // namespace lexivane::lookup
