// How the web view draws: the engine's hardware-acceleration policy.
#pragma once

#include <webkit2/webkit2.h>

namespace lexivane::shell {

// The page is one document with a short list of text; the engine's composited
// (GPU) mode costs it 15–20 ms a frame and about 90 MB where GL runs in
// software, and buys nothing where it does not. So the view draws without
// compositing. WEBKIT_FORCE_COMPOSITING_MODE=1 in the environment brings the
// composited mode back (the engine gives that variable precedence).
void apply_rendering_mode(WebKitSettings* settings);

}  // namespace lexivane::shell
