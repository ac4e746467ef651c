#pragma once
// An application handle on a fresh temporary folder, for testing command bodies without a
// backend. Windows do not exist; emitted events, channel messages, revealed items and the exit
// code are recorded; tasks posted to the "main thread" queue up until the test runs them.
#include <sys/stat.h>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "shell/app_handle.h"
#include "support/scratch_dir.h"

namespace kestu::testing {

struct ChannelMessage {
  std::string window;
  uint32_t channel = 0;
  nlohmann::json message;
};

struct EmittedEvent {
  std::string name;
  nlohmann::json payload;
};

class TempApp : public shell::AppHandle {
 public:
  TempApp() {
    // Traversable by others, so a test may act as an unprivileged user below it.
    ::chmod(root_.path().c_str(), 0755);
  }

  const std::filesystem::path& root() const { return root_.path(); }
  // Neither folder exists until something creates it.
  std::filesystem::path data_dir() const { return root() / "data" / "com.kestu.desktop-display"; }
  std::filesystem::path resources() const { return root() / "resources"; }

  Result<std::filesystem::path> app_data_dir() const override { return data_dir(); }
  Result<std::filesystem::path> resource_dir() const override { return resources(); }
  shell::Window* window(std::string_view) override { return nullptr; }
  std::vector<std::string> window_labels() const override { return {}; }
  Result<std::optional<shell::Monitor>> primary_monitor() const override { return std::nullopt; }
  Result<std::vector<shell::Monitor>> available_monitors() const override {
    return std::vector<shell::Monitor>{};
  }
  // Recorded even when emit_error makes it fail.
  Status emit(std::string_view event, const nlohmann::json& payload) override {
    events.push_back({std::string(event), payload});
    if (emit_error) return fail(*emit_error);
    return {};
  }
  Status send_to_channel(std::string_view window, uint32_t id,
                         const nlohmann::json& message) override {
    std::lock_guard lock(mutex_);
    sent_.push_back({std::string(window), id, message});
    return {};
  }
  void post_to_main(std::function<void()> task) override {
    {
      std::lock_guard lock(mutex_);
      posted_.push_back(std::move(task));
    }
    wake_.notify_all();
  }
  void exit(int code) override { exit_code = code; }
  // Recorded even when reveal_error makes it fail.
  Status reveal_item(const std::filesystem::path& path) override {
    revealed.push_back(path);
    if (reveal_error) return fail(*reveal_error);
    return {};
  }

  // Runs the queued main-thread tasks in order (including ones they post); returns how many ran.
  int run_posted() {
    int ran = 0;
    for (;;) {
      std::function<void()> task;
      {
        std::lock_guard lock(mutex_);
        if (posted_.empty()) return ran;
        task = std::move(posted_.front());
        posted_.pop_front();
      }
      task();
      ++ran;
    }
  }
  // Runs posted tasks until done() holds, waiting for tasks from other threads; false when no
  // task arrives for a minute (a broken test fails instead of hanging).
  bool run_posted_until(const std::function<bool()>& done) {
    for (;;) {
      run_posted();
      if (done()) return true;
      std::unique_lock lock(mutex_);
      if (!wake_.wait_for(lock, std::chrono::minutes(1), [this] { return !posted_.empty(); })) {
        return false;
      }
    }
  }
  std::vector<ChannelMessage> sent() {
    std::lock_guard lock(mutex_);
    return sent_;
  }

  std::vector<EmittedEvent> events;
  std::vector<std::filesystem::path> revealed;
  std::optional<std::string> emit_error;
  std::optional<std::string> reveal_error;
  std::optional<int> exit_code;

 private:
  ScratchDir root_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::function<void()>> posted_;
  std::vector<ChannelMessage> sent_;
};

}  // namespace kestu::testing
