#include "shell/gtk/main_thread.h"

#include <glib.h>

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

}  // namespace

void mark_main_thread() { main_thread_id = std::this_thread::get_id(); }

bool on_main_thread() { return main_thread_id.load() == std::this_thread::get_id(); }

void queue_on_main(std::function<void()> task) {
  // The task crosses into C as a heap copy that GLib frees with the source.
  auto owned = std::make_unique<std::function<void()>>(std::move(task));
  GSource* source = g_idle_source_new();
  g_source_set_priority(source, G_PRIORITY_DEFAULT);
  g_source_set_callback(source, run_task, owned.release(), delete_task);
  g_source_attach(source, g_main_context_default());
  g_source_unref(source);
}

void run_on_main(std::function<void()> task) {
  if (on_main_thread()) {
    task();
  } else {
    queue_on_main(std::move(task));
  }
}

}  // namespace shell::gtk
