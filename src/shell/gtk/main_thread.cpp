/*
 * Work from any thread becomes a GLib source on the default main context, which runs it once and
 * then destroys it. mark_main_thread has to come first: until then no thread counts as the main
 * one, and run_on_main queues even there.
 */
#include "shell/gtk/main_thread.h"

#include <glib.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <thread>

namespace shell::gtk {

namespace {

std::atomic<std::thread::id> main_thread_id{};

gboolean run_task(gpointer data) {
  (*static_cast<std::function<void()>*>(data))();
  return G_SOURCE_REMOVE;
}

void delete_task(gpointer data) {
  std::unique_ptr<std::function<void()>>(static_cast<std::function<void()>*>(data));
}

// The task crosses into C as a heap copy that GLib frees with the source.
void attach(GSource* source, std::function<void()> task) {
  auto owned = std::make_unique<std::function<void()>>(std::move(task));
  // Idle sources start at a lower priority; raising them keeps queued tasks from waiting behind
  // all default-priority work.
  g_source_set_priority(source, G_PRIORITY_DEFAULT);
  g_source_set_callback(source, run_task, owned.release(), delete_task);
  g_source_attach(source, g_main_context_default());
  // The context holds its own reference once attached, so the creator's is dropped here.
  g_source_unref(source);
}

}  // namespace

void mark_main_thread() { main_thread_id = std::this_thread::get_id(); }

bool on_main_thread() { return main_thread_id.load() == std::this_thread::get_id(); }

void queue_on_main(std::function<void()> task) { attach(g_idle_source_new(), std::move(task)); }

void queue_on_main_after(std::chrono::milliseconds delay, std::function<void()> task) {
  // Clamped before the narrowing cast: a delay of -5 ms becomes 0 instead of wrapping to a huge
  // wait.
  const auto milliseconds = std::clamp<std::chrono::milliseconds::rep>(delay.count(), 0, G_MAXUINT);
  attach(g_timeout_source_new(static_cast<guint>(milliseconds)), std::move(task));
}

void run_on_main(std::function<void()> task) {
  if (on_main_thread()) {
    task();
  } else {
    queue_on_main(std::move(task));
  }
}

}  // namespace shell::gtk
