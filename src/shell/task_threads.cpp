/*
 * Runs each task on its own thread and tracks it in a list shared under the mutex. Ended tasks are
 * cleared out on the next start, and shutdown stops and joins the rest.
 */
#include "shell/task_threads.h"

#include <algorithm>
#include <system_error>

namespace shell {

kestu::Status TaskThreads::start(std::function<void(std::stop_token)> task) {
  std::lock_guard lock(mutex_);
  if (stopping_) return kestu::fail("The application is exiting");
  // Threads of ended tasks are joined here, so the list only holds the ones still running.
  std::erase_if(tasks_, [](const Task& t) { return t.done.load(); });
  // The thread keeps a reference to this entry to set done, so the container must not move its
  // elements; a std::list does not.
  Task& slot = tasks_.emplace_back();
  try {
    slot.thread = std::jthread([&slot, task = std::move(task)](std::stop_token stop) {
      task(stop);
      slot.done = true;
    });
  } catch (const std::system_error& e) {
    tasks_.pop_back();
    return kestu::fail(e.what());
  }
  return {};
}

void TaskThreads::stop_and_join() {
  std::list<Task> tasks;
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    // Taking the list out lets the joins run without the mutex, so a task that calls start() or
    // running() meanwhile cannot deadlock with them.
    tasks.swap(tasks_);
  }
  // All are signalled before the first join, so they wind down side by side.
  for (auto& task : tasks) task.thread.request_stop();
  tasks.clear();  // joins
}

std::size_t TaskThreads::running() const {
  std::lock_guard lock(mutex_);
  return static_cast<std::size_t>(
      std::ranges::count_if(tasks_, [](const Task& t) { return !t.done.load(); }));
}

}  // namespace shell
