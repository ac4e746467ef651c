/*
 * Reads typed values from a parsed JSON object and words the error when a key is absent or holds
 * the wrong type. A caller starts with JsonFields::of, which insists on an object, and then asks
 * for one key at a time; strict readers go through required, lenient ones through find. JsonFields
 * keeps only a pointer to the JSON, which must outlive it unchanged, while the values returned by
 * the readers other than find are copies.
 */
#include "commands/custom_figures/record_fields.h"

#include "common/json_text.h"

namespace kestu::commands {

using nlohmann::json;

std::string describe_json_value(const json& value) {
  switch (value.type()) {
    case json::value_t::null:
      return "null";
    case json::value_t::boolean:
      return std::string("boolean `") + (value.get<bool>() ? "true" : "false") + "`";
    case json::value_t::number_integer:
    case json::value_t::number_unsigned:
      return "integer `" + value.dump() + "`";
    case json::value_t::number_float:
      return "floating point `" + value.dump() + "`";
    // Dumping the piece as JSON adds the quotes and escapes inner quotes and line breaks, which
    // keeps the description on one line.
    case json::value_t::string:
      // A long text is quoted by its beginning.
      return "string " + json(quoted_text_piece(value.get_ref<const std::string&>())).dump();
    case json::value_t::array:
      return "sequence";
    case json::value_t::object:
      return "map";
    // Reached by nlohmann's binary and discarded types, neither of which is a kind of value in
    // JSON text.
    default:
      return "value";
  }
}

// For the text "x" under the key bytes this gives: invalid type: string "x", expected u64 at
// `bytes`. An empty key drops the last part, as when the record as a whole is not an object.
std::string json_type_error(const json& value, std::string_view expected, std::string_view key) {
  std::string text = "invalid type: " + describe_json_value(value) + ", expected ";
  text += expected;
  if (!key.empty()) {
    text += " at `";
    text += key;
    text += "`";
  }
  return text;
}

Result<JsonFields> JsonFields::of(const json& value, std::string_view record) {
  if (!value.is_object()) return fail(json_type_error(value, "struct " + std::string(record)));
  return JsonFields(value);
}

// nullptr means the key is missing; a key holding null gives a pointer to that null.
const json* JsonFields::find(std::string_view key) const {
  const auto it = object_->find(key);
  return it == object_->end() ? nullptr : &*it;
}

// A successful result is never nullptr, so callers unwrap the Result and the pointer together with
// ** and no further check.
Result<const json*> JsonFields::required(std::string_view key) const {
  const json* found = find(key);
  if (found == nullptr) return fail("missing field `" + std::string(key) + "`");
  return found;
}

Result<std::string> JsonFields::text(std::string_view key) const {
  auto found = required(key);
  if (!found) return fail(found.error());
  if (!(*found)->is_string()) return fail(json_type_error(**found, "a string", key));
  return (*found)->get<std::string>();
}

Result<std::optional<std::string>> JsonFields::optional_text(std::string_view key) const {
  const json* found = find(key);
  if (found == nullptr || found->is_null()) return std::optional<std::string>();
  // Only absence is forgiven: a number, a list or another non-text value is still an error.
  if (!found->is_string()) return fail(json_type_error(*found, "a string or null", key));
  return std::optional<std::string>(found->get<std::string>());
}

Result<std::uint64_t> JsonFields::u64(std::string_view key) const {
  auto found = required(key);
  if (!found) return fail(found.error());
  const json& value = **found;
  // nlohmann parses non-negative integers as unsigned and negative ones as signed, so no
  // comparison with zero is needed: 7 passes, -7 is an "invalid value", and 7.0 is an "invalid
  // type".
  if (value.is_number_unsigned()) return value.get<std::uint64_t>();
  if (value.is_number_integer()) {
    return fail("invalid value: " + describe_json_value(value) + ", expected u64 at `" +
                std::string(key) + "`");
  }
  return fail(json_type_error(value, "u64", key));
}

Result<std::uint32_t> JsonFields::u32(std::string_view key) const {
  auto found = required(key);
  if (!found) return fail(found.error());
  const json& value = **found;
  if (value.is_number_unsigned() && value.get<std::uint64_t>() <= UINT32_MAX) {
    return static_cast<std::uint32_t>(value.get<std::uint64_t>());
  }
  // is_number_integer is also true for unsigned numbers, so this catches both negative and too
  // large ones: 4294967295 passes above, 4294967296 ends here.
  if (value.is_number_integer()) {
    return fail("invalid value: " + describe_json_value(value) + ", expected u32 at `" +
                std::string(key) + "`");
  }
  return fail(json_type_error(value, "u32", key));
}

// Keeps order and duplicates, and an empty array gives an empty list. One item that is not text
// fails the whole list, with an error that names the key but not the item's position.
Result<std::vector<std::string>> JsonFields::text_list(std::string_view key) const {
  auto found = required(key);
  if (!found) return fail(found.error());
  const json& value = **found;
  if (!value.is_array()) return fail(json_type_error(value, "a sequence", key));
  std::vector<std::string> out;
  out.reserve(value.size());
  for (const json& item : value) {
    if (!item.is_string()) return fail(json_type_error(item, "a string", key));
    out.push_back(item.get<std::string>());
  }
  return out;
}

Result<json> JsonFields::value(std::string_view key) const {
  auto found = required(key);
  if (!found) return fail(found.error());
  return **found;
}

// Use find or value where a missing key must be told apart from null.
json JsonFields::value_or_null(std::string_view key) const {
  const json* found = find(key);
  return found == nullptr ? json(nullptr) : *found;
}

}  // namespace kestu::commands
