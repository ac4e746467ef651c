#pragma once
// Calls a command through the dispatcher, as a page does.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "main/dispatcher.h"
#include "shell/invocation.h"
#include "support/temp_app.h"

namespace kestu::testing {

struct CommandAnswer {
  std::optional<std::string> ok;   // the JSON text
  std::optional<std::string> err;  // the error text
  nlohmann::ordered_json json() const { return nlohmann::ordered_json::parse(ok.value()); }
};

inline CommandAnswer call_command(shell::AppHandle& app, const std::string& name,
                                  const nlohmann::json& args) {
  struct Reply final : shell::Reply {
    explicit Reply(std::shared_ptr<CommandAnswer> a) : answer(std::move(a)) {}
    void resolve(std::string json) override { answer->ok = std::move(json); }
    void reject(std::string text) override { answer->err = std::move(text); }
    std::shared_ptr<CommandAnswer> answer;
  };
  auto answer = std::make_shared<CommandAnswer>();
  shell::Invocation invocation;
  invocation.app = &app;
  invocation.window_label = "main";
  invocation.command = name;
  invocation.args = args;
  invocation.reply = std::make_unique<Reply>(answer);
  if (!kestu::dispatch_command(invocation)) answer->err = "Command " + name + " not found";
  return *answer;
}

}  // namespace kestu::testing
