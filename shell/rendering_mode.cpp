/*
 * Turns off WebKit's hardware acceleration in the settings object the caller passes.
 */
#include "shell/rendering_mode.hpp"

namespace lexivane::shell {

void apply_rendering_mode(WebKitSettings* settings) {
  webkit_settings_set_hardware_acceleration_policy(settings, WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
}

}  // namespace lexivane::shell
