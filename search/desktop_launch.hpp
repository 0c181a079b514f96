// Starting the dictionary window the way the desktop does: through its
// desktop entry, found in the XDG data directories.
#pragma once

#include <string>

namespace lexivane::search {

// Launches the application of the desktop entry `desktop_id` (as
// "org.lexivane.Lexivane.desktop"). Returns "" on success, else what failed.
std::string launch_desktop_entry(const std::string& desktop_id);

}  // namespace lexivane::search
