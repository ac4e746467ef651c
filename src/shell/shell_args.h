#pragma once
// Reading the arguments of shell commands, with the same texts as application commands:
// "invalid args `<key>` for command `<command>`: <reason>".
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "common/result.h"

namespace shell::args {

std::string invalid(std::string_view key, std::string_view command, std::string_view reason);

// The value under key; absent and null give std::nullopt.
std::optional<nlohmann::json> get(const nlohmann::json& args, std::string_view key);

kestu::Result<std::string> text(const nlohmann::json& args, std::string_view key,
                                std::string_view command);
kestu::Result<std::optional<std::string>> optional_text(const nlohmann::json& args,
                                                        std::string_view key,
                                                        std::string_view command);
kestu::Result<bool> flag(const nlohmann::json& args, std::string_view key,
                         std::string_view command);
kestu::Result<bool> optional_flag(const nlohmann::json& args, std::string_view key,
                                  std::string_view command);
kestu::Result<double> number(const nlohmann::json& args, std::string_view key,
                             std::string_view command);
kestu::Result<uint32_t> u32(const nlohmann::json& args, std::string_view key,
                            std::string_view command);

}  // namespace shell::args
