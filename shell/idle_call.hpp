// Work deferred until the current signal has been handled, for an object that
// may be gone by then (a view whose window closed in between).
#pragma once

#include <glib-object.h>

namespace lexivane::shell {

// Calls `fn(object)` once, when the main loop is next idle, holding only a
// weak reference: if the object has been finalized by then, nothing is
// called. `fn` runs inside `guarded`. Returns the idle source's id, for
// g_source_remove.
guint call_when_idle(GObject* object, void (*fn)(GObject* object));

}  // namespace lexivane::shell
