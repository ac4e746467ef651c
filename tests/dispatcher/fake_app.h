/*
 * Stands in for the app and for a page's reply, so that a test can drive commands without windows
 * or an event loop. Tasks that code hands to post_to_main wait in a queue until the test calls
 * drain or drain_until, which makes the calling thread play the main thread. What commands send to
 * channels, their exit code and their answer stay behind for the test to compare.
 */
#pragma once
// The smallest AppHandle the dispatcher needs: it records what commands ask of the app.
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "shell/app_handle.h"
#include "shell/backend.h"
#include "shell/invocation.h"

namespace kestu::testing {

class FakeApp final : public shell::AppHandle {
 public:
  Result<std::filesystem::path> app_data_dir() const override {
    return std::filesystem::path("/nonexistent");
  }
  Result<std::filesystem::path> resource_dir() const override {
    return std::filesystem::path("/nonexistent");
  }
  shell::Window* window(std::string_view) override { return nullptr; }
  std::vector<std::string> window_labels() const override { return {}; }
  Result<std::optional<shell::Monitor>> primary_monitor() const override { return std::nullopt; }
  Result<std::vector<shell::Monitor>> available_monitors() const override {
    return std::vector<shell::Monitor>{};
  }
  Status emit(std::string_view, const nlohmann::json&) override { return {}; }
  Status send_to_channel(std::string_view label, uint32_t id,
                         const nlohmann::json& message) override {
    sent.push_back({std::string(label), id, message});
    return {};
  }
  void post_to_main(std::function<void()> task) override {
    {
      std::lock_guard lock(mutex);
      posted.push_back(std::move(task));
    }
    // Notified after the lock is released, so the woken thread does not run straight into a held
    // mutex.
    wake.notify_all();
  }
  void exit(int code) override { exit_code = code; }
  Status reveal_item(const std::filesystem::path&) override { return {}; }

  // Runs what was posted so far; returns how many tasks ran.
  int drain() {
    int ran = 0;
    for (;;) {
      std::function<void()> task;
      {
        std::lock_guard lock(mutex);
        if (posted.empty()) return ran;
        // Moved out under the lock but run after it: a task may call post_to_main itself, which
        // would deadlock on this mutex. Such a task is run and counted too, so one task that posts
        // another gives 2.
        task = std::move(posted.front());
        posted.pop_front();
      }
      task();
      ++ran;
    }
  }

  // Runs posted tasks until done() holds; false when no task arrives for a minute (a broken
  // test fails instead of hanging).
  bool drain_until(const std::function<bool()>& done) {
    for (;;) {
      drain();
      // Asked before the wait, so a condition that already holds needs no further task.
      if (done()) return true;
      std::unique_lock lock(mutex);
      // The predicate is tested under the lock before sleeping, so a task posted since drain()
      // returned is not missed. The minute starts afresh with each wait.
      if (!wake.wait_for(lock, std::chrono::minutes(1), [this] { return !posted.empty(); })) {
        return false;
      }
    }
  }

  struct Sent {
    std::string label;
    uint32_t id;
    nlohmann::json message;
  };
  std::vector<Sent> sent;
  std::optional<int> exit_code;
  // Guards posted alone; sent and exit_code are written without it.
  std::mutex mutex;
  std::condition_variable wake;
  std::deque<std::function<void()>> posted;
};

struct Answer {
  std::optional<std::string> ok;
  std::optional<std::string> err;
  std::thread::id thread;  // that answered
};

class RecordingReply final : public shell::Reply {
 public:
  explicit RecordingReply(std::shared_ptr<Answer> answer) : answer_(std::move(answer)) {}
  void resolve(std::string json) override {
    answer_->ok = std::move(json);
    answer_->thread = std::this_thread::get_id();
  }
  void reject(std::string text) override {
    answer_->err = std::move(text);
    answer_->thread = std::this_thread::get_id();
  }

 private:
  // Shared with the test, so the answer outlives the reply that wrote it.
  std::shared_ptr<Answer> answer_;
};

}  // namespace kestu::testing
