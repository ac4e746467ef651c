#pragma once
// A one-time signal between a test and the threads it starts (server handlers, downloads).
#include <chrono>
#include <future>
#include <mutex>

namespace kestu::testing {

// Something a server handler or the test waits for.
class Gate {
 public:
  Gate() : opened_(promise_.get_future().share()) {}
  void open() {
    std::call_once(once_, [this] { promise_.set_value(); });
  }
  void wait() const { opened_.wait(); }
  // False when the time ran out first.
  bool wait_for(std::chrono::milliseconds limit) const {
    return opened_.wait_for(limit) == std::future_status::ready;
  }

 private:
  std::promise<void> promise_;
  std::shared_future<void> opened_;
  std::once_flag once_;
};

}  // namespace kestu::testing
