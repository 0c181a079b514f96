// The content-security-policy path for a configured policy: fresh nonces for
// the placeholders a page carries, and the policy's "script-src" and
// "style-src" extended with 'self', those nonces and the page's hash sources.
// The shipped configuration names no policy, so this runs only when one is set.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "content/asset_table.hpp"

namespace lexivane::content {

// Texts a page writes where a script or style element's nonce belongs, e.g.
// <script nonce="{{lexivane-script-nonce}}">.
inline constexpr std::string_view kScriptNoncePlaceholder = "{{lexivane-script-nonce}}";
inline constexpr std::string_view kStyleNoncePlaceholder = "{{lexivane-style-nonce}}";

// Replaces every placeholder in `page` with its own random 64-bit number in
// decimal and gives `policy` with, for each of "script-src" and "style-src"
// that gains a source: 'self' when it lacks it, "'nonce-N'" per replaced
// placeholder of its kind, and the `hash_sources` of its kind. A directive
// the policy lacks is added when it gains a source. Directives are separated
// by ";" and sources by white space; the result is written back in the form
// "name source source; name source".
std::string apply_content_policy(std::string_view policy, std::vector<std::uint8_t>& page,
                                 std::span<const HashSource> hash_sources);

}  // namespace lexivane::content
