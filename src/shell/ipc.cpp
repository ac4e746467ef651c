/*
 * Turns the text a page posts into a command name with its arguments, and splits names carrying
 * the plugin prefix into plugin and command. Parse and shape errors come back as failed results
 * with a common lead-in.
 */
#include "shell/ipc.h"

#include "common/json_byte_lists.h"

namespace shell {

kestu::Result<InvokeMessage> parse_invoke_message(std::string_view json_text) {
  // Byte lists (thumbnails) are packed as they are read, and the depth is bounded.
  auto parsed = kestu::parse_json_with_byte_lists(json_text);
  if (!parsed) return kestu::fail("invalid invoke message: " + parsed.error());
  nlohmann::json& message = *parsed;
  if (!message.is_object()) return kestu::fail("invalid invoke message: expected an object");
  const auto cmd = message.find("cmd");
  if (cmd == message.end()) return kestu::fail("invalid invoke message: missing `cmd`");
  if (!cmd->is_string()) return kestu::fail("invalid invoke message: `cmd` must be a string");
  InvokeMessage out;
  out.cmd = cmd->get<std::string>();
  if (const auto args = message.find("args"); args != message.end()) out.args = std::move(*args);
  return out;
}

std::optional<PluginCommand> split_plugin_command(std::string_view cmd) {
  if (!cmd.starts_with(kPluginPrefix)) return std::nullopt;
  const std::string_view rest = cmd.substr(kPluginPrefix.size());
  // The first bar splits, so "plugin:a|b|c" gives {"a", "b|c"}. Without a bar the name is no
  // plugin command; empty halves are let through for the caller to refuse.
  const auto bar = rest.find('|');
  if (bar == std::string_view::npos) return std::nullopt;
  return PluginCommand{std::string(rest.substr(0, bar)), std::string(rest.substr(bar + 1))};
}

std::string command_not_found(std::string_view name) {
  return "Command " + std::string(name) + " not found";
}

}  // namespace shell
