// Policy parsing and rewriting, and nonce placement in page bodies.
#include "content/csp.hpp"

#include <algorithm>
#include <functional>
#include <random>

namespace lexivane::content {
namespace {

// One policy directive. The name keeps the spelling it was configured with, and the sources keep
// their order, so an unextended directive is written back with only its spacing changed.
struct Directive {
  std::string name;
  std::vector<std::string> sources;
};

bool is_policy_white_space(char c) noexcept {
  return c == ' ' || c == '\t' || c == '\n' || c == '\f' || c == '\r';
}

bool equals_ignoring_ascii_case(std::string_view a, std::string_view b) noexcept {
  // Sequences of different length compare unequal, so a prefix never matches. Only A to Z are
  // folded; other bytes must be identical, whatever the locale.
  return std::ranges::equal(a, b, [](char x, char y) {
    const auto lower = [](char c) {
      return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    };
    return lower(x) == lower(y);
  });
}

std::vector<std::string> split_white_space(std::string_view text) {
  std::vector<std::string> tokens;
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && is_policy_white_space(text[i])) ++i;
    const std::size_t start = i;
    while (i < text.size() && !is_policy_white_space(text[i])) ++i;
    // White space at the end of the text leaves `start` equal to `i`; without this test it would
    // add an empty token.
    if (i > start) tokens.emplace_back(text.substr(start, i - start));
  }
  return tokens;
}

std::vector<Directive> parse_policy(std::string_view policy) {
  std::vector<Directive> directives;
  while (!policy.empty()) {
    // The last directive needs no ";": find then gives npos, and the minimum turns that into the
    // end of the text.
    const std::size_t end = std::min(policy.find(';'), policy.size());
    std::vector<std::string> tokens = split_white_space(policy.substr(0, end));
    // Pieces with no tokens, as in ";;" or after a final ";", are dropped.
    if (!tokens.empty()) {
      Directive directive{std::move(tokens.front()), {}};
      directive.sources.assign(std::make_move_iterator(tokens.begin() + 1),
                               std::make_move_iterator(tokens.end()));
      directives.push_back(std::move(directive));
    }
    // The clamp matters for the last piece, because removing more than the view holds is
    // undefined. For "a b;c", `end` is 3 and four characters go, leaving "c"; then `end` is 1 and
    // min(2, 1) empties the view.
    policy.remove_prefix(std::min(end + 1, policy.size()));
  }
  return directives;
}

std::string write_policy(const std::vector<Directive>& directives) {
  std::string text;
  for (const Directive& directive : directives) {
    if (!text.empty()) text += "; ";
    text += directive.name;
    for (const std::string& source : directive.sources) {
      text += ' ';
      text += source;
    }
  }
  return text;
}

// Nonces only need to be unguessable for the life of one response; the
// system's random device gives that without any seeding of ours.
std::uint64_t fresh_nonce() {
  // One device per thread, so threads answering requests at once do not share its state.
  thread_local std::random_device device;
  // The device yields unsigned int values, so two draws fill 64 bits. The first is widened before
  // the shift, since shifting a 32-bit value by 32 is undefined.
  const std::uint64_t high = device();
  return (high << 32U) | device();
}

// Replaces each occurrence of `placeholder` in `page`; gives the numbers used.
std::vector<std::uint64_t> place_nonces(std::vector<std::uint8_t>& page,
                                        std::string_view placeholder) {
  std::vector<std::uint64_t> nonces;
  // Built once and reused for each search. It keeps iterators into `placeholder`, whose text must
  // stay alive until the last search.
  const std::boyer_moore_horspool_searcher searcher(placeholder.begin(), placeholder.end());
  auto found = std::search(page.begin(), page.end(), searcher);
  // A page without the placeholder is left as it is, with no copy made.
  if (found == page.end()) return nonces;

  std::vector<std::uint8_t> out;
  // Enough for the whole result: a 64-bit number has at most 20 digits, and both placeholders are
  // longer than that.
  out.reserve(page.size());
  auto copied = page.begin();
  while (found != page.end()) {
    out.insert(out.end(), copied, found);
    const std::uint64_t nonce = fresh_nonce();
    const std::string digits = std::to_string(nonce);
    out.insert(out.end(), digits.begin(), digits.end());
    nonces.push_back(nonce);
    // The search continues in the original page, past the placeholder, so inserted digits are
    // never scanned. `page` is replaced only after the loop, which keeps these iterators valid.
    copied = found + static_cast<std::ptrdiff_t>(placeholder.size());
    found = std::search(copied, page.end(), searcher);
  }
  out.insert(out.end(), copied, page.end());
  page = std::move(out);
  return nonces;
}

void extend_directive(std::vector<Directive>& directives, std::string_view name,
                      const std::vector<std::uint64_t>& nonces,
                      std::span<const HashSource> hash_sources, HashKind kind) {
  std::vector<std::string> added;
  for (const std::uint64_t nonce : nonces)
    added.push_back(std::string("'nonce-").append(std::to_string(nonce)).append("'"));
  for (const HashSource& hash : hash_sources) {
    if (hash.kind == kind) added.emplace_back(hash.text);
  }
  // With nothing to add, the directive is neither created nor given 'self'.
  if (added.empty()) return;

  // Only the first directive of this name is extended; a later repeat stays as configured.
  auto directive = std::ranges::find_if(
      directives, [&](const Directive& d) { return equals_ignoring_ascii_case(d.name, name); });
  if (directive == directives.end()) {
    directives.push_back(Directive{std::string(name), {}});
    // push_back may reallocate the vector, so the iterator has to be taken again.
    directive = directives.end() - 1;
  }
  auto& sources = directive->sources;
  if (std::ranges::none_of(
          sources, [](const std::string& s) { return equals_ignoring_ascii_case(s, "'self'"); })) {
    sources.emplace_back("'self'");
  }
  sources.insert(sources.end(), std::make_move_iterator(added.begin()),
                 std::make_move_iterator(added.end()));
}

}  // namespace

std::string apply_content_policy(std::string_view policy, std::vector<std::uint8_t>& page,
                                 std::span<const HashSource> hash_sources) {
  // Nonces are placed first because the policy has to list the numbers used. The page may change
  // length here, so its size must be read after this call.
  const std::vector<std::uint64_t> script_nonces = place_nonces(page, kScriptNoncePlaceholder);
  const std::vector<std::uint64_t> style_nonces = place_nonces(page, kStyleNoncePlaceholder);
  std::vector<Directive> directives = parse_policy(policy);
  // Script comes before style, so when the policy has neither directive they are appended in that
  // order.
  extend_directive(directives, "script-src", script_nonces, hash_sources, HashKind::script);
  extend_directive(directives, "style-src", style_nonces, hash_sources, HashKind::style);
  return write_policy(directives);
}

}  // namespace lexivane::content
