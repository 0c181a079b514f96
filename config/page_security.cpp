/*
 * Picks one of two configured policies by build kind and inverts the keep-untouched setting,
 * because the handler's last argument asks whether it may extend the policy.
 */
#include "config/page_security.hpp"

namespace lexivane::config {

content::AppOriginHandler page_origin_handler(const AppContext& context,
                                              std::string_view window_url, bool development_build) {
  const PageSecurity& security = context.shell_config.page_security;
  return content::AppOriginHandler(
      *context.asset_table, window_url,
      development_build ? security.dev_content_policy : security.content_policy,
      !security.keep_served_policy_untouched);
}

}  // namespace lexivane::config
