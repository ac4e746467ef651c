#pragma once
// Calls that must not hold up the main loop (the model download) each run on a thread of their
// own, so no call waits for another to end. When the application ends, every task is asked to
// stop and then joined.
#include <atomic>
#include <functional>
#include <list>
#include <mutex>
#include <stop_token>
#include <thread>

#include "common/result.h"

namespace shell {

class TaskThreads {
 public:
  TaskThreads() = default;
  ~TaskThreads() { stop_and_join(); }
  TaskThreads(const TaskThreads&) = delete;
  TaskThreads& operator=(const TaskThreads&) = delete;

  // Runs `task` on a new thread; it should end soon after its stop token is signalled. Fails with
  // the system's text when no thread can be made, or once stop_and_join has begun.
  kestu::Status start(std::function<void(std::stop_token)> task);

  // Signals every running task to stop and waits for all of them; later starts are refused.
  void stop_and_join();

  // Tasks started and not yet ended.
  std::size_t running() const;

 private:
  struct Task {
    std::atomic<bool> done{false};
    std::jthread thread;
  };

  mutable std::mutex mutex_;
  std::list<Task> tasks_;
  bool stopping_ = false;
};

}  // namespace shell
