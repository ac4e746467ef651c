/*
 * Reads single typed values out of a command's JSON arguments. The typed readers look a key up
 * through get(), check the JSON type, and return either the value or a text built by invalid()
 * that names key and command. There is no coercion between types such as string and number. Absent
 * and null count as the same thing, which is an error for required keys and a default for optional
 * ones.
 */
#include "shell/shell_args.h"

#include <cmath>
#include <limits>

namespace shell::args {

namespace {

std::string describe(const nlohmann::json& value) {
  switch (value.type()) {
    case nlohmann::json::value_t::null:
      return "null";
    case nlohmann::json::value_t::boolean:
      return "a boolean";
    case nlohmann::json::value_t::string:
      return "a string";
    case nlohmann::json::value_t::array:
      return "a sequence";
    case nlohmann::json::value_t::object:
      return "a map";
    default:
      return "a number";
  }
}

std::string missing(std::string_view key, std::string_view command) {
  return invalid(key, command,
                 "command " + std::string(command) + " missing required key " + std::string(key));
}

std::string wrong_type(const nlohmann::json& value, std::string_view key, std::string_view command,
                       std::string_view expected) {
  return invalid(key, command,
                 "invalid type: " + describe(value) + ", expected " + std::string(expected));
}

}  // namespace

// Both error helpers end here, so the wording stays uniform: key "url" of "open_url" gives
// "invalid args `url` for command `open_url`: " and then the reason.
std::string invalid(std::string_view key, std::string_view command, std::string_view reason) {
  std::string text = "invalid args `";
  text.append(key).append("` for command `").append(command).append("`: ").append(reason);
  return text;
}

std::optional<nlohmann::json> get(const nlohmann::json& args, std::string_view key) {
  // Arguments that are no object, such as null when a message carried none, act like an empty
  // object, so required keys are reported as missing.
  if (!args.is_object()) return std::nullopt;
  const auto found = args.find(key);
  if (found == args.end() || found->is_null()) return std::nullopt;
  return *found;
}

kestu::Result<std::string> text(const nlohmann::json& args, std::string_view key,
                                std::string_view command) {
  auto value = get(args, key);
  if (!value) return kestu::fail(missing(key, command));
  if (!value->is_string()) return kestu::fail(wrong_type(*value, key, command, "a string"));
  return value->get<std::string>();
}

kestu::Result<std::optional<std::string>> optional_text(const nlohmann::json& args,
                                                        std::string_view key,
                                                        std::string_view command) {
  auto value = get(args, key);
  // Absence is a success holding an empty optional; a value of the wrong type is still an error,
  // not treated as absent.
  if (!value) return std::optional<std::string>();
  if (!value->is_string()) return kestu::fail(wrong_type(*value, key, command, "a string"));
  return value->get<std::string>();
}

kestu::Result<bool> flag(const nlohmann::json& args, std::string_view key,
                         std::string_view command) {
  auto value = get(args, key);
  if (!value) return kestu::fail(missing(key, command));
  if (!value->is_boolean()) return kestu::fail(wrong_type(*value, key, command, "a boolean"));
  return value->get<bool>();
}

kestu::Result<bool> optional_flag(const nlohmann::json& args, std::string_view key,
                                  std::string_view command) {
  if (!get(args, key)) return false;
  // The key is known to be present and not null here, so flag() can only fail over the type.
  return flag(args, key, command);
}

kestu::Result<double> number(const nlohmann::json& args, std::string_view key,
                             std::string_view command) {
  auto value = get(args, key);
  if (!value) return kestu::fail(missing(key, command));
  // Integers are accepted and widened to double; infinities and NaN are refused, so callers can
  // calculate with the result.
  if (!value->is_number() || !std::isfinite(value->get<double>())) {
    return kestu::fail(wrong_type(*value, key, command, "a number"));
  }
  return value->get<double>();
}

kestu::Result<uint32_t> u32(const nlohmann::json& args, std::string_view key,
                            std::string_view command) {
  auto value = get(args, key);
  if (!value) return kestu::fail(missing(key, command));
  // Floats are refused even when whole, so 1.0 fails. An unsigned value beyond the int64_t range
  // turns negative in the conversion and is caught by the first comparison. 4294967295 passes,
  // 4294967296 does not.
  if (!value->is_number_integer() || value->get<int64_t>() < 0 ||
      value->get<int64_t>() > std::numeric_limits<uint32_t>::max()) {
    return kestu::fail(wrong_type(*value, key, command, "u32"));
  }
  return static_cast<uint32_t>(value->get<int64_t>());
}

}  // namespace shell::args
