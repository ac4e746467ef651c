#pragma once
// Argument kinds of the command table. Each kind looks its camelCase key up in the call's
// arguments object (exactly, case-sensitively; other keys are ignored) and fails with the
// shell's texts:
//   "invalid args `<key>` for command `<command>`: <reason>"
// where the reason is "command <command> missing required key <key>", the JSON reader's
// description of a type or range mismatch, or the bytes-payload text; a channel string of the
// wrong form fails with "invalid channel value `<value>`, expected a string in the `__CHANNEL__:ID`
// format".
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "common/result.h"
#include "shell/channel.h"
#include "shell/invocation.h"

namespace kestu::dispatch {

std::string invalid_args(std::string_view key, std::string_view command, std::string_view reason);

Result<std::string> text_arg(const shell::Invocation& call, std::string_view key);
// Text that names a file or becomes part of a file's path (a path, a figure, pet, operation or
// track id). The system reads a path only up to a NUL while the checks read the whole text, so
// text holding one is refused here, before any body sees it: "invalid args `<key>` for command
// `<command>`: text that names a file must not contain a NUL character".
Result<std::string> path_text_arg(const shell::Invocation& call, std::string_view key);
Result<nlohmann::json> json_arg(const shell::Invocation& call, std::string_view key);
Result<std::optional<std::string>> optional_text_arg(const shell::Invocation& call,
                                                     std::string_view key);
Result<std::optional<uint64_t>> optional_u64_arg(const shell::Invocation& call,
                                                 std::string_view key);
Result<int32_t> i32_arg(const shell::Invocation& call, std::string_view key);
// Absent and null read as false.
Result<bool> optional_bool_arg(const shell::Invocation& call, std::string_view key);
Result<std::vector<uint8_t>> bytes_arg(const shell::Invocation& call, std::string_view key);
Result<shell::Channel> channel_arg(const shell::Invocation& call, std::string_view key);

// A key as a template argument: Text<"petId">.
template <std::size_t N>
struct Key {
  char chars[N]{};
  constexpr Key(const char (&text)[N]) { std::copy_n(text, N, chars); }
  constexpr std::string_view view() const { return {chars, N - 1}; }
};

// The kinds, as the command table names them. `type` is what the body receives.
template <Key K>
struct Text {
  using type = std::string;
  static Result<type> extract(const shell::Invocation& c) { return text_arg(c, K.view()); }
};
template <Key K>
struct PathText {
  using type = std::string;
  static Result<type> extract(const shell::Invocation& c) { return path_text_arg(c, K.view()); }
};
template <Key K>
struct Json {
  using type = nlohmann::json;
  static Result<type> extract(const shell::Invocation& c) { return json_arg(c, K.view()); }
};
template <Key K>
struct OptionalText {
  using type = std::optional<std::string>;
  static Result<type> extract(const shell::Invocation& c) { return optional_text_arg(c, K.view()); }
};
template <Key K>
struct OptionalU64 {
  using type = std::optional<uint64_t>;
  static Result<type> extract(const shell::Invocation& c) { return optional_u64_arg(c, K.view()); }
};
template <Key K>
struct I32 {
  using type = int32_t;
  static Result<type> extract(const shell::Invocation& c) { return i32_arg(c, K.view()); }
};
template <Key K>
struct OptionalBool {
  using type = bool;
  static Result<type> extract(const shell::Invocation& c) { return optional_bool_arg(c, K.view()); }
};
template <Key K>
struct Bytes {
  using type = std::vector<uint8_t>;
  static Result<type> extract(const shell::Invocation& c) { return bytes_arg(c, K.view()); }
};
template <Key K>
struct ChannelArg {
  using type = shell::Channel;
  static Result<type> extract(const shell::Invocation& c) { return channel_arg(c, K.view()); }
};
// Not an argument of the page: the task's stop signal, set when the application is ending.
struct StopSignal {
  using type = std::stop_token;
  static Result<type> extract(const shell::Invocation& c) { return c.stop; }
};

}  // namespace kestu::dispatch
