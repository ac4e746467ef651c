#include "common/json_fast_read.h"

#include <simdjson.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

namespace kestu {

namespace {

using nlohmann::json;
namespace dom = simdjson::dom;

// The event reader types "-0" as a signed integer and "0" as an unsigned one; simdjson reads
// both as the same signed 0. A text holding "-0" outside a fraction or exponent is left to the
// event reader (a "-0" inside a string makes that happen too, which costs only time).
bool holds_negative_zero_integer(std::string_view text) {
  const char* at = text.data();
  const char* const end = at + text.size();
  while (const void* found = std::memchr(at, '-', static_cast<std::size_t>(end - at))) {
    const char* minus = static_cast<const char*>(found);
    if (end - minus >= 2 && minus[1] == '0') {
      const char next = end - minus >= 3 ? minus[2] : ' ';
      if (next != '.' && next != 'e' && next != 'E') return true;
    }
    at = minus + 1;
  }
  return false;
}

// A scalar as the event reader types it: an integer without a sign is unsigned, one with a
// sign signed (simdjson's signed 64-bit values cover both, its unsigned ones lie above them).
json scalar_value(dom::element value) {
  switch (value.type()) {
    case dom::element_type::INT64: {
      const std::int64_t number = value.get_int64().value_unsafe();
      return number < 0 ? json(number) : json(static_cast<std::uint64_t>(number));
    }
    case dom::element_type::UINT64:
      return json(value.get_uint64().value_unsafe());
    case dom::element_type::DOUBLE:
      return json(value.get_double().value_unsafe());
    case dom::element_type::STRING:
      return json(std::string(value.get_string().value_unsafe()));
    case dom::element_type::BOOL:
      return json(value.get_bool().value_unsafe());
    default:
      return json(nullptr);
  }
}

// The tape keeps an array's item count up to 0xFFFFFF; every item takes two bytes or more.
static_assert(kJsonFastReadMaxBytes / 2 < 0xFFFFFF);

// Builds what the shape asks for, as the event reader's builder does: a value of another kind
// than its shape is null, an ignored value null, an unnamed member absent, and the last of
// repeated keys wins.
json build(dom::element value, const JsonShape& shape) {
  switch (value.type()) {
    case dom::element_type::OBJECT: {
      if (shape.kind != JsonShape::Kind::object) return nullptr;
      json out = json::object();
      auto& members = out.get_ref<json::object_t&>();
      for (const dom::key_value_pair member : dom::object(value)) {
        const auto found =
            std::find_if(shape.members.begin(), shape.members.end(),
                         [&](const JsonShapeMember& wanted) { return wanted.name == member.key; });
        if (found == shape.members.end()) continue;
        members.insert_or_assign(std::string(member.key), build(member.value, found->shape));
      }
      return out;
    }
    case dom::element_type::ARRAY: {
      if (shape.kind != JsonShape::Kind::array) return nullptr;
      json out = json::array();
      auto& items = out.get_ref<json::array_t&>();
      const dom::array list(value);
      if (shape.item.empty()) {
        items.resize(list.size());  // only counted: every item null
        return out;
      }
      for (const dom::element item : list) items.push_back(build(item, shape.item.front()));
      return out;
    }
    default:
      return shape.kind == JsonShape::Kind::ignored ? json(nullptr) : scalar_value(value);
  }
}

}  // namespace

std::optional<json> parse_json_pruned_fast(std::string_view text, const JsonShape& shape,
                                           int max_depth) {
  if (text.empty() || text.size() > kJsonFastReadMaxBytes || max_depth < 1) return std::nullopt;
  if (holds_negative_zero_integer(text)) return std::nullopt;
  dom::parser parser;
  // Given a limit of N, simdjson takes an empty container at nesting N but any other only up
  // to N - 1: never deeper than the event reader takes, which answers the rest.
  if (parser.allocate(text.size(), static_cast<std::size_t>(max_depth)) != simdjson::SUCCESS) {
    return std::nullopt;
  }
  // Copies the text into a padded buffer of the parser's own.
  const auto document = parser.parse(text.data(), text.size(), /*realloc_if_needed=*/true);
  if (document.error() != simdjson::SUCCESS) return std::nullopt;
  return build(document.value_unsafe(), shape);
}

}  // namespace kestu
