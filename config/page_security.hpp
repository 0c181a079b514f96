// Which content security policy the origin handler serves pages with, and
// whether it may extend it, as the configured PageSecurity says.
#pragma once

#include <optional>
#include <string>

#include "config/shell_config.hpp"

namespace lexivane::config {

struct ServedPolicy {
  std::optional<std::string> policy;  // none: pages carry no policy
  bool extend = true;                 // with hash sources and fresh nonces
};

// `dev_content_policy` in a development build, `content_policy` otherwise;
// extended unless `keep_served_policy_untouched` is on.
ServedPolicy served_policy(const PageSecurity& security, bool development_build);

}  // namespace lexivane::config
