#pragma once
// An application handle on a fresh temporary folder, for testing command bodies without a
// backend. Windows do not exist; channel messages are recorded; tasks posted to the "main
// thread" queue up until the test runs them with run_posted().
#include <filesystem>
#include <functional>
#include <mutex>
#include <random>
#include <string>
#include <vector>

#include "shell/app_handle.h"

namespace kestu::testing {

struct ChannelMessage {
  std::string window;
  uint32_t channel = 0;
  nlohmann::json message;
};

class TempApp : public shell::AppHandle {
 public:
  TempApp() {
    std::random_device random;
    root_ = std::filesystem::temp_directory_path() /
            ("kestu-test-" + std::to_string(random()) + "-" + std::to_string(random()));
    std::filesystem::create_directories(root_);
  }
  ~TempApp() override {
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
  }
  TempApp(const TempApp&) = delete;
  TempApp& operator=(const TempApp&) = delete;

  const std::filesystem::path& root() const { return root_; }
  // Neither folder exists until something creates it.
  std::filesystem::path data_dir() const { return root_ / "data" / "com.kestu.desktop-display"; }
  std::filesystem::path resources() const { return root_ / "resources"; }

  Result<std::filesystem::path> app_data_dir() const override { return data_dir(); }
  Result<std::filesystem::path> resource_dir() const override { return resources(); }
  shell::Window* window(std::string_view) override { return nullptr; }
  std::vector<std::string> window_labels() const override { return {}; }
  Result<std::optional<shell::Monitor>> primary_monitor() const override { return std::nullopt; }
  Result<std::vector<shell::Monitor>> available_monitors() const override {
    return std::vector<shell::Monitor>{};
  }
  Status emit(std::string_view, const nlohmann::json&) override { return {}; }
  Status send_to_channel(std::string_view window, uint32_t id,
                         const nlohmann::json& message) override {
    std::lock_guard lock(mutex_);
    sent_.push_back({std::string(window), id, message});
    return {};
  }
  void post_to_main(std::function<void()> task) override {
    std::lock_guard lock(mutex_);
    posted_.push_back(std::move(task));
  }
  void exit(int) override {}
  Status reveal_item(const std::filesystem::path&) override { return {}; }

  // Runs the queued main-thread tasks in order (including ones they post).
  void run_posted() {
    for (;;) {
      std::function<void()> task;
      {
        std::lock_guard lock(mutex_);
        if (posted_.empty()) return;
        task = std::move(posted_.front());
        posted_.erase(posted_.begin());
      }
      task();
    }
  }
  std::vector<ChannelMessage> sent() {
    std::lock_guard lock(mutex_);
    return sent_;
  }

 private:
  std::filesystem::path root_;
  std::mutex mutex_;
  std::vector<std::function<void()>> posted_;
  std::vector<ChannelMessage> sent_;
};

}  // namespace kestu::testing
