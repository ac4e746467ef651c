#pragma once
// The whole application (configuration, permission set, dispatcher and commands) on the headless
// backend, for tests and the test host:
//   kestu::HeadlessApp h({.app_data_dir = dir, .resource_dir = res});
//   auto answer = h.call("main", "load_app_settings");   // answer.ok / answer.err
//   h.backend().headless_window("pet")->state().visible
#include <filesystem>
#include <memory>
#include <span>
#include <string>

#include <nlohmann/json.hpp>

#include "shell/app.h"
#include "shell/headless/headless_backend.h"

namespace kestu {

struct HeadlessAppOptions {
  std::filesystem::path app_data_dir{};
  std::filesystem::path resource_dir{};
  std::span<const shell::EmbeddedAsset> assets = {};
  // Create the configured windows ("pet", "main") and run `setup`, as start-up does.
  bool start = true;
  shell::App::SetupHandler setup{};
};

class HeadlessApp {
 public:
  explicit HeadlessApp(HeadlessAppOptions options);

  shell::App& app() { return *app_; }
  shell::headless::HeadlessBackend& backend() { return *backend_; }
  // How starting went (windows and setup).
  const Status& started() const { return started_; }

  // A call from the page of `window`; returns once it is answered (a task command's answer
  // included, which arrives through the main-thread queue).
  shell::headless::CallAnswer call(const std::string& window, const std::string& cmd,
                                   const nlohmann::json& args = nlohmann::json::object());
  // The same with the page's raw message text.
  shell::headless::CallAnswer call_message(const std::string& window, std::string message_json);

 private:
  shell::headless::HeadlessBackend* backend_;
  std::unique_ptr<shell::App> app_;
  Status started_;
};

}  // namespace kestu
