#include "config/page_security.hpp"

namespace lexivane::config {

ServedPolicy served_policy(const PageSecurity& security, bool development_build) {
  return ServedPolicy{
      development_build ? security.dev_content_policy : security.content_policy,
      !security.keep_served_policy_untouched,
  };
}

}  // namespace lexivane::config
