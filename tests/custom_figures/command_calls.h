/*
 * Runs a command by name and turns its reply, which comes through a callback object, into a plain
 * value that a test can examine. The callback and the caller share one answer through a shared
 * pointer, so the text outlives the invocation that owns the callback. Bringing in a model takes
 * two calls, staging and then committing, tied together by the operation id that the first one
 * answers.
 */
#pragma once
// Calls a command through the dispatcher, as a page does.
#include <filesystem>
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
  // Throws if the command was refused, since value() throws on an empty optional. The ordered type
  // keeps the keys in the order they stand in the text.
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
  // An unknown command ends up in err like a refused one, so a caller has one place to look.
  if (!kestu::dispatch_command(invocation)) answer->err = "Command " + name + " not found";
  // Copies the answer as it stands at this moment; a reply that came after the dispatcher returned
  // would be lost.
  return *answer;
}

// Stages the GLB file and commits it as a figure named `name`; answers the figure's id.
inline std::string import_and_commit(shell::AppHandle& app, const std::filesystem::path& source,
                                     const std::string& name) {
  // json() throws if the staging was refused, so no commit is tried without an operation id.
  const auto staged =
      call_command(app, "import_custom_model", {{"sourcePath", source.string()}}).json();
  return call_command(app, "save_custom_figure_metadata",
                      {{"operationId", staged["operationId"]},
                       {"name", name},
                       {"description", ""},
                       {"displayConfig", nlohmann::json::object()}})
      .json()["id"];
}

inline CommandAnswer export_package(shell::AppHandle& app, const std::string& id,
                                    const std::filesystem::path& destination) {
  return call_command(app, "export_custom_figure_package",
                      {{"id", id}, {"destinationPath", destination.string()}});
}

// The names in a folder, in the file system's order.
inline std::vector<std::string> names_in(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    names.push_back(entry.path().filename());
  }
  return names;
}

}  // namespace kestu::testing
