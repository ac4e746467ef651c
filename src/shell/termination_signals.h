#pragma once
// While one of these lives, SIGTERM, SIGINT and SIGHUP (a logout, Ctrl+C, a closed terminal) end
// the application the way its own quit does: `on_signal` runs on a watcher thread and asks the
// loop to end, so what runs after the loop (stopping downloads, removing their temporary files)
// still runs. The handlers in place before are restored on destruction.
#include <csignal>
#include <functional>
#include <thread>

namespace shell {

class TerminationSignals {
 public:
  explicit TerminationSignals(std::function<void()> on_signal);
  ~TerminationSignals();
  TerminationSignals(const TerminationSignals&) = delete;
  TerminationSignals& operator=(const TerminationSignals&) = delete;

 private:
  struct sigaction previous_[3]{};
  bool installed_ = false;
  std::thread watcher_;
};

}  // namespace shell
