/*
 * Runs the application on the headless backend and turns its queued answers into plain return
 * values. The constructor installs the command handler and setup before starting, so both are in
 * place when start runs. A call is then sent as a page message, and the loop runs until its answer
 * arrives.
 */
#include "main/headless_app.h"

#include "main/config.h"
#include "main/dispatcher.h"

namespace kestu {

HeadlessApp::HeadlessApp(HeadlessAppOptions options) {
  auto backend = std::make_unique<shell::headless::HeadlessBackend>();
  // Taken before the move below, since the App then owns the backend; this pointer only borrows
  // it.
  backend_ = backend.get();
  shell::AppPaths paths;
  paths.app_data_dir = options.app_data_dir;
  paths.resource_dir = options.resource_dir;
  app_ = std::make_unique<shell::App>(std::move(backend), config::make_app_context(options.assets),
                                      std::move(paths));
  app_->set_command_handler([](shell::Invocation& call) { return dispatch_command(call); });
  if (options.setup) app_->set_setup(std::move(options.setup));
  if (options.start) started_ = app_->start();
}

shell::headless::CallAnswer HeadlessApp::call(const std::string& window, const std::string& cmd,
                                              const nlohmann::json& args) {
  return call_message(window, nlohmann::json{{"cmd", cmd}, {"args", args}}.dump());
}

shell::headless::CallAnswer HeadlessApp::call_message(const std::string& window,
                                                      std::string message_json) {
  auto answer = backend_->invoke(window, std::move(message_json));
  if (!backend_->run_until([&] { return answer->answered(); })) {
    return {std::nullopt, "the call was not answered"};
  }
  return *answer;
}

}  // namespace kestu
