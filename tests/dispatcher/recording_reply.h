#pragma once
// Records the one answer a call gets, and the thread that gave it.
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "shell/backend.h"

namespace kestu::testing {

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
  std::shared_ptr<Answer> answer_;
};

}  // namespace kestu::testing
