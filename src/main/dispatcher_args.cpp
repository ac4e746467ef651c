/*
 * Turns the JSON arguments of a call into the typed values that command bodies receive, or into an
 * error text that names the key and the command. Each extractor finds its value through lookup, or
 * through require when the key must be present, then checks the JSON type and range before
 * converting. Numbers share one range check, and mismatch texts share one description of the
 * offending value. Nothing here changes the call or keeps state, so the extractors for one call do
 * not depend on each other's order.
 */
#include "main/dispatcher_args.h"

#include "common/json_byte_lists.h"

#include <charconv>
#include <limits>

namespace kestu::dispatch {

namespace {

using Value = nlohmann::json;

// The reader's words for a value it did not expect, e.g. "integer `-1`", "string \"x\"".
std::string unexpected(const Value& value) {
  switch (value.type()) {
    case Value::value_t::null:
      return "null";
    case Value::value_t::boolean:
      return value.get<bool>() ? "boolean `true`" : "boolean `false`";
    case Value::value_t::number_integer:
      return "integer `" + std::to_string(value.get<int64_t>()) + "`";
    case Value::value_t::number_unsigned:
      return "integer `" + std::to_string(value.get<uint64_t>()) + "`";
    // to_chars writes the shortest text that reads back as the same double, so 2.0 comes out as
    // "2" and gets ".0" added to tell it from an integer. The "n" in the search leaves "inf" and
    // "nan" as they are.
    case Value::value_t::number_float: {
      char buffer[64];
      const auto end = std::to_chars(buffer, buffer + sizeof buffer, value.get<double>()).ptr;
      std::string text(buffer, end);
      if (text.find_first_of(".eEn") == std::string::npos) text += ".0";
      return "floating point `" + text + "`";
    }
    case Value::value_t::string:
      // The replace handler substitutes bytes that are not UTF-8; the default one would throw
      // while the error text is being built.
      return "string " + value.dump(-1, ' ', false, Value::error_handler_t::replace);
    case Value::value_t::array:
      return "sequence";
    case Value::value_t::object:
      return "map";
    case Value::value_t::binary:
      return "sequence";  // a list of bytes the message reader packed (json_byte_lists.h)
    case Value::value_t::discarded:
      break;
  }
  return "unit";
}

std::string invalid_type(const Value& value, std::string_view expected) {
  return "invalid type: " + unexpected(value) + ", expected " + std::string(expected);
}

std::string invalid_value(const Value& value, std::string_view expected) {
  return "invalid value: " + unexpected(value) + ", expected " + std::string(expected);
}

// The value under the key, or nullptr when the key is absent (or the arguments are no object).
Result<const Value*> lookup(const shell::Invocation& call, std::string_view key) {
  // A bytes payload has no named arguments, so this fails for optional kinds as well instead of
  // reading them as absent.
  if (call.bytes_payload) {
    return fail(invalid_args(key, call.command,
                             "command " + call.command + " expected a value for key " +
                                 std::string(key) + " but the IPC call used a bytes payload"));
  }
  if (!call.args.is_object()) return nullptr;
  const auto found = call.args.find(key);
  if (found == call.args.end()) return nullptr;
  // Points into the call's own arguments, so it is valid only while they live unchanged.
  return &*found;
}

// Only an absent key counts as missing. A key holding JSON null passes, and the extractor then
// decides: text_arg answers "invalid type: null, expected a string", while json_arg accepts it.
Result<const Value*> require(const shell::Invocation& call, std::string_view key) {
  auto value = lookup(call, key);
  if (value && *value == nullptr) {
    return fail(
        invalid_args(key, call.command,
                     "command " + call.command + " missing required key " + std::string(key)));
  }
  return value;
}

template <class Int>
std::optional<Int> integer_in_range(const Value& value) {
  // Tested first because is_number_integer is true for unsigned values too. For uint8_t, 255
  // passes and 256 yields nullopt; a float such as 5.0 matches neither branch.
  if (value.is_number_unsigned()) {
    const auto n = value.get<uint64_t>();
    if (n <= static_cast<uint64_t>(std::numeric_limits<Int>::max())) return static_cast<Int>(n);
  } else if (value.is_number_integer()) {
    const auto n = value.get<int64_t>();
    // These compare by value across signedness. With uint64_t, a plain comparison would convert -1
    // to the largest unsigned number and let it through.
    if (std::cmp_greater_equal(n, std::numeric_limits<Int>::min()) &&
        std::cmp_less_equal(n, std::numeric_limits<Int>::max())) {
      return static_cast<Int>(n);
    }
  }
  return std::nullopt;
}

// The reason an integer kind refuses a value: a wrong type, or a number out of its range.
std::string integer_mismatch(const Value& value, std::string_view expected) {
  // For u8, 300 gives "invalid value: integer `300`, expected u8", while 5.0 gives "invalid type:
  // floating point `5.0`, expected u8".
  return value.is_number_integer() ? invalid_value(value, expected) : invalid_type(value, expected);
}

}  // namespace

std::string invalid_args(std::string_view key, std::string_view command, std::string_view reason) {
  std::string text = "invalid args `";
  text.append(key).append("` for command `").append(command).append("`: ").append(reason);
  return text;
}

Result<std::string> text_arg(const shell::Invocation& call, std::string_view key) {
  auto value = require(call, key);
  if (!value) return fail(value.error());
  if (!(*value)->is_string()) {
    return fail(invalid_args(key, call.command, invalid_type(**value, "a string")));
  }
  return (*value)->get<std::string>();
}

Result<std::string> path_text_arg(const shell::Invocation& call, std::string_view key) {
  auto text = text_arg(call, key);
  // std::string carries its length, so the search covers the text beyond an embedded NUL.
  if (text && text->find('\0') != std::string::npos) {
    return fail(
        invalid_args(key, call.command, "text that names a file must not contain a NUL character"));
  }
  return text;
}

Result<nlohmann::json> json_arg(const shell::Invocation& call, std::string_view key) {
  auto value = require(call, key);
  if (!value) return fail(value.error());
  // The message reader may hold a list of bytes in packed form, so the value goes through
  // expand_byte_list before a body sees it.
  return expand_byte_list(**value);
}

Result<std::optional<std::string>> optional_text_arg(const shell::Invocation& call,
                                                     std::string_view key) {
  auto value = lookup(call, key);
  if (!value) return fail(value.error());
  // Absent and null both become an empty optional; an empty string stays a present value.
  if (*value == nullptr || (*value)->is_null()) return std::optional<std::string>();
  if (!(*value)->is_string()) {
    return fail(invalid_args(key, call.command, invalid_type(**value, "a string")));
  }
  return (*value)->get<std::string>();
}

Result<std::optional<uint64_t>> optional_u64_arg(const shell::Invocation& call,
                                                 std::string_view key) {
  auto value = lookup(call, key);
  if (!value) return fail(value.error());
  // Zero is kept as a present value, distinct from absent or null.
  if (*value == nullptr || (*value)->is_null()) return std::optional<uint64_t>();
  const auto n = integer_in_range<uint64_t>(**value);
  if (!n) return fail(invalid_args(key, call.command, integer_mismatch(**value, "u64")));
  return *n;
}

Result<int32_t> i32_arg(const shell::Invocation& call, std::string_view key) {
  auto value = require(call, key);
  if (!value) return fail(value.error());
  const auto n = integer_in_range<int32_t>(**value);
  if (!n) return fail(invalid_args(key, call.command, integer_mismatch(**value, "i32")));
  return *n;
}

Result<bool> optional_bool_arg(const shell::Invocation& call, std::string_view key) {
  auto value = lookup(call, key);
  if (!value) return fail(value.error());
  // Other types are not coerced: 1 and "true" are refused below.
  if (*value == nullptr || (*value)->is_null()) return false;
  if (!(*value)->is_boolean()) {
    return fail(invalid_args(key, call.command, invalid_type(**value, "a boolean")));
  }
  return (*value)->get<bool>();
}

Result<std::vector<uint8_t>> bytes_arg(const shell::Invocation& call, std::string_view key) {
  auto value = require(call, key);
  if (!value) return fail(value.error());
  const Value& list = **value;
  if (list.is_binary()) return list.get_binary();  // packed by the message reader, all 0..255
  if (!list.is_array())
    return fail(invalid_args(key, call.command, invalid_type(list, "a sequence")));
  std::vector<uint8_t> bytes;
  bytes.reserve(list.size());
  for (const auto& item : list) {
    const auto byte = integer_in_range<uint8_t>(item);
    // One bad item refuses the whole list, and the text describes that item, not the list. An
    // empty list gives an empty vector.
    if (!byte) return fail(invalid_args(key, call.command, integer_mismatch(item, "u8")));
    bytes.push_back(*byte);
  }
  return bytes;
}

Result<shell::Channel> channel_arg(const shell::Invocation& call, std::string_view key) {
  auto value = require(call, key);
  if (!value) return fail(value.error());
  if (!(*value)->is_string()) {
    return fail(invalid_args(key, call.command, invalid_type(**value, "a string")));
  }
  const auto& text = (*value)->get_ref<const std::string&>();
  const std::string_view prefix = shell::kChannelPrefix;
  // Requires at least one character after the prefix.
  if (text.starts_with(prefix) && text.size() > prefix.size()) {
    uint32_t id = 0;
    const char* first = text.data() + prefix.size();
    const char* last = text.data() + text.size();
    const auto [end, error] = std::from_chars(first, last, id);
    // The whole rest must be a number that fits 32 bits: "7" is accepted, but "7x" stops before
    // the end and 4294967296 overflows. The channel is bound to the calling window's label, which
    // the page's string does not choose.
    if (error == std::errc() && end == last)
      return shell::Channel(*call.app, call.window_label, id);
  }
  return fail("invalid channel value `" + text + "`, expected a string in the `" +
              std::string(prefix) + "ID` format");
}

}  // namespace kestu::dispatch
