#pragma once
// Typed reading of a record's fields from a parsed JSON object, with the strict reader's
// descriptions: "missing field `bytes`", "invalid type: string \"x\", expected u64 ...".
// Keys may come in any order; keys the record does not know are ignored.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "common/result.h"

namespace kestu::commands {

// A short description of a JSON value for error texts: `string "abc"`, `integer `7``, `map`.
std::string describe_json_value(const nlohmann::json& value);

class JsonFields {
 public:
  // Fails with "invalid type: ..., expected struct <record>" unless the value is an object.
  static Result<JsonFields> of(const nlohmann::json& value, std::string_view record);

  const nlohmann::json* find(std::string_view key) const;

  Result<std::string> text(std::string_view key) const;
  // Missing or null reads as nothing.
  Result<std::optional<std::string>> optional_text(std::string_view key) const;
  Result<std::uint64_t> u64(std::string_view key) const;
  Result<std::uint32_t> u32(std::string_view key) const;
  Result<std::vector<std::string>> text_list(std::string_view key) const;
  // Any JSON value, required (null counts as present).
  Result<nlohmann::json> value(std::string_view key) const;
  // Any JSON value; a missing key reads as null.
  nlohmann::json value_or_null(std::string_view key) const;

 private:
  explicit JsonFields(const nlohmann::json& object) : object_(&object) {}
  Result<const nlohmann::json*> required(std::string_view key) const;

  const nlohmann::json* object_;
};

// "invalid type: <value>, expected <what> at `<key>`"
std::string json_type_error(const nlohmann::json& value, std::string_view expected,
                            std::string_view key = {});

}  // namespace kestu::commands
