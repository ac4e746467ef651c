#pragma once
// How a command joins the table: one line naming the body and its arguments in order, e.g.
//   main_command<&commands::save_window_position, I32<"x">, I32<"y">>("save_window_position"),
// The body is `Result<T> body(shell::AppHandle&, args...)`; see answer_json for the kinds of T.
#include <array>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <optional>
#include <string_view>
#include <tuple>
#include <utility>

#include "main/dispatcher.h"
#include "main/dispatcher_answer.h"
#include "main/dispatcher_args.h"

namespace kestu::dispatch {

// Extracts the arguments in order (the first failure ends the call; the body does not run),
// runs the body and writes its answer. No exception leaves a command.
template <auto Body, class... Args>
Result<std::string> run_command(shell::Invocation& call) {
  try {
    std::tuple<std::optional<typename Args::type>...> values;
    std::optional<std::string> error;
    [&]<std::size_t... I>(std::index_sequence<I...>) {
      (
          [&] {
            if (error) return;
            using Arg = std::tuple_element_t<I, std::tuple<Args...>>;
            auto value = Arg::extract(call);
            if (value) {
              std::get<I>(values).emplace(std::move(*value));
            } else {
              error = std::move(value.error());
            }
          }(),
          ...);
    }
    (std::index_sequence_for<Args...>{});
    if (error) return fail(std::move(*error));
    auto result = std::apply(
        [&](auto&... value) { return std::invoke(Body, *call.app, std::move(*value)...); }, values);
    if (!result) return fail(std::move(result.error()));
    if constexpr (std::is_void_v<typename decltype(result)::value_type>) {
      return std::string("null");
    } else {
      return answer_json(*result);
    }
  } catch (const std::exception& e) {
    return fail(e.what());
  }
}

template <auto Body, class... Args>
constexpr CommandEntry main_command(std::string_view name) {
  return {name, Runs::main, &run_command<Body, Args...>};
}

template <auto Body, class... Args>
constexpr CommandEntry task_command(std::string_view name) {
  return {name, Runs::task, &run_command<Body, Args...>};
}

// Names are matched without allocating: a jump on the length, then a comparison with the few
// names of that length.
inline constexpr std::size_t kShortestName = 8;
inline constexpr std::size_t kLongestName = 29;
inline constexpr std::size_t kNamesPerLength = 6;

struct NameIndex {
  std::array<std::array<uint8_t, kNamesPerLength>, kLongestName + 1> slots{};
  std::array<uint8_t, kLongestName + 1> counts{};

  template <std::size_t N>
  const CommandEntry* find(const CommandEntry (&table)[N], std::string_view name) const {
    const std::size_t length = name.size();
    if (length < kShortestName || length > kLongestName) return nullptr;
    for (uint8_t i = 0; i < counts[length]; ++i) {
      const CommandEntry& entry = table[slots[length][i]];
      if (entry.name == name) return &entry;
    }
    return nullptr;
  }
};

// Fails to compile for a name of another length, a full length slot or a repeated name.
template <std::size_t N>
consteval NameIndex index_by_length(const CommandEntry (&table)[N]) {
  static_assert(N < 256);
  NameIndex index;
  for (std::size_t i = 0; i < N; ++i) {
    const std::size_t length = table[i].name.size();
    if (length < kShortestName || length > kLongestName) throw "command name length out of range";
    if (index.counts[length] == kNamesPerLength) throw "too many command names of one length";
    for (std::size_t j = 0; j < i; ++j) {
      if (table[j].name == table[i].name) throw "command name listed twice";
    }
    index.slots[length][index.counts[length]++] = static_cast<uint8_t>(i);
  }
  return index;
}

}  // namespace kestu::dispatch
