#pragma once
// Writes a body's value as the compact JSON answer. Accepted values: std::string (a path text),
// std::optional<T> (null when empty), nlohmann::json (free-form; object keys sorted),
// nlohmann::ordered_json (fields in the order they were set), std::vector<T>, bool and numbers,
// std::filesystem::path, and records for which `nlohmann::ordered_json to_ordered_json(const X&)`
// is declared in the record's namespace.
#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

namespace kestu::dispatch {

template <class T>
struct is_optional : std::false_type {};
template <class T>
struct is_optional<std::optional<T>> : std::true_type {};
template <class T>
struct is_list : std::false_type {};
template <class T, class A>
struct is_list<std::vector<T, A>> : std::true_type {};
template <class T, std::size_t N>
struct is_list<std::array<T, N>> : std::true_type {};

template <class T>
nlohmann::ordered_json answer_value(const T& value) {
  if constexpr (std::is_same_v<T, nlohmann::ordered_json>) {
    return value;
  } else if constexpr (std::is_same_v<T, nlohmann::json>) {
    return nlohmann::ordered_json(value);  // keys stay in the sorted order they were held in
  } else if constexpr (std::is_same_v<T, std::string> || std::is_arithmetic_v<T>) {
    return value;
  } else if constexpr (std::is_same_v<T, std::filesystem::path>) {
    return value.string();
  } else if constexpr (is_optional<T>::value) {
    return value ? answer_value(*value) : nlohmann::ordered_json(nullptr);
  } else if constexpr (is_list<T>::value) {
    auto list = nlohmann::ordered_json::array();
    for (const auto& item : value) list.push_back(answer_value(item));
    return list;
  } else {
    return to_ordered_json(value);
  }
}

// The answer text; throws the writer's exception (e.g. a text that is not UTF-8).
template <class T>
std::string answer_json(const T& value) {
  if constexpr (std::is_same_v<T, nlohmann::json> || std::is_same_v<T, nlohmann::ordered_json>) {
    return value.dump();
  } else {
    return answer_value(value).dump();
  }
}

}  // namespace kestu::dispatch
