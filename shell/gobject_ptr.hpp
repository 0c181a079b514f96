// Ownership of GObject references: a unique_ptr that drops the reference.
#pragma once

#include <glib-object.h>

#include <memory>

namespace lexivane::shell {

struct GObjectUnref {
  void operator()(void* object) const { g_object_unref(object); }
};

template <typename T>
using GObjectPtr = std::unique_ptr<T, GObjectUnref>;

}  // namespace lexivane::shell
