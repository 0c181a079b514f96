/*
 * Queues a one-shot idle source whose heap record pairs a weak reference with a function; GLib
 * frees that record through release, even when the source is removed before running.
 */
#include "shell/idle_call.hpp"

#include "shell/guarded.hpp"

namespace lexivane::shell {
namespace {

struct IdleCall {
  GWeakRef object;
  void (*fn)(GObject*);
};

gboolean run(gpointer data) {
  auto* call = static_cast<IdleCall*>(data);
  // This strong reference keeps the object alive throughout fn.
  g_autoptr(GObject) object = static_cast<GObject*>(g_weak_ref_get(&call->object));
  if (object) guarded([&] { call->fn(object); });
  return G_SOURCE_REMOVE;
}

void release(gpointer data) {
  auto* call = static_cast<IdleCall*>(data);
  g_weak_ref_clear(&call->object);
  delete call;
}

}  // namespace

guint call_when_idle(GObject* object, void (*fn)(GObject* object)) {
  auto* call = new IdleCall{{}, fn};
  g_weak_ref_init(&call->object, object);
  return g_idle_add_full(G_PRIORITY_DEFAULT_IDLE, run, call, release);
}

}  // namespace lexivane::shell
