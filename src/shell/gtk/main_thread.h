#pragma once
// The GTK main thread and the way onto it.
#include <chrono>
#include <functional>

namespace shell::gtk {

// Records the calling thread as the one that runs GTK (the backend's constructor does this).
void mark_main_thread();
bool on_main_thread();

// Queues a task on the default main context. It always runs later, from the loop, never on
// the calling thread (g_main_context_invoke could run it at once on a worker thread that
// happens to acquire the context between two iterations of the loop).
void queue_on_main(std::function<void()> task);

// Queues a task on the default main context to run once the delay has passed.
void queue_on_main_after(std::chrono::milliseconds delay, std::function<void()> task);

// Runs the task now when already on the main thread, else queues it.
void run_on_main(std::function<void()> task);

}  // namespace shell::gtk
