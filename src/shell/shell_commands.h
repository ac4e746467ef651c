#pragma once
// The shell's own commands the pages may call ("plugin:<plugin>|<command>"), run after the
// permission check admitted the call.
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "common/result.h"
#include "shell/acl.h"
#include "shell/backend.h"

namespace shell {

class App;

struct ShellCall {
  std::string window_label;  // the calling window
  std::string command;       // the full name, "plugin:window|hide"
  std::string plugin;        // "window"
  std::string name;          // "hide"
  nlohmann::json args;
  std::shared_ptr<Reply> reply;  // shared: dialogs answer later, from their callback
  const Grant* grant = nullptr;
};

// Answers the call (dialogs: once the user has answered).
void run_shell_command(App& app, ShellCall call);

// Per plugin; a synchronous command's answer is its JSON text.
kestu::Result<std::string> run_window_command(App& app, const ShellCall& call);
void run_dialog_command(App& app, ShellCall call);

}  // namespace shell
