#pragma once
// The one invoke path of the pages: a message {cmd, args} posted to the "ipc" handler. An
// application command goes to the App's command handler; "plugin:<plugin>|<command>" is a shell
// command, run after the permission check.
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "common/result.h"

namespace shell {

struct InvokeMessage {
  std::string cmd;
  nlohmann::json args;  // null when the message carries none
};

// Reads a page's message; a message that is no object, has no `cmd` or a `cmd` that is not a
// string is refused with a text saying so.
kestu::Result<InvokeMessage> parse_invoke_message(std::string_view json_text);

inline constexpr std::string_view kPluginPrefix = "plugin:";

struct PluginCommand {
  std::string plugin;
  std::string name;
};

// "plugin:window|hide" -> {"window", "hide"}; nullopt when the name is no shell command.
std::optional<PluginCommand> split_plugin_command(std::string_view cmd);

// "Command <name> not found".
std::string command_not_found(std::string_view name);

}  // namespace shell
