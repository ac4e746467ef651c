#pragma once
// JSON text in and out: compact sorted output and a parser that reports faults as values.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "common/result.h"

namespace kestu {

// Compact JSON (no white space), object keys in byte order, text as raw UTF-8. Never throws:
// a string holding invalid UTF-8 is written with U+FFFD in its place.
std::string to_compact_json(const nlohmann::json& value);

struct JsonReadOptions {
  // Nesting deeper than this is refused, so a hostile file cannot exhaust the stack when the
  // value is later written or walked.
  int max_depth = 128;
  // nlohmann keeps the last of two equal keys silently; readers of outside files refuse them.
  bool refuse_duplicate_keys = false;
};

// Parses exactly one JSON value (white space around it allowed). The error is the reader's
// description of the fault, without the library's internal exception tag.
Result<nlohmann::json> parse_json(std::string_view text, JsonReadOptions options = {});

// What a pruned read (parse_json_pruned) builds of a value. A value of the kind its shape asks
// for is built as the shape says; any other value in its place becomes null, without its
// contents being built.
struct JsonShapeMember;
struct JsonShape {
  enum class Kind {
    ignored,  // an object's member: not built at all; an array's item: null, so it still counts
    scalar,   // kept when it is no object or array
    object,   // only the members named in `members` are built
    array,    // every item is built as `item` says
  };
  Kind kind = Kind::ignored;
  std::vector<JsonShapeMember> members;
  std::vector<JsonShape> item;  // the items' shape; none means ignored

  static JsonShape scalar();
  static JsonShape object(std::vector<JsonShapeMember> members);
  static JsonShape array(JsonShape item);
  // An array whose items are only counted.
  static JsonShape array();
};

struct JsonShapeMember {
  std::string name;
  JsonShape shape;
};

inline JsonShape JsonShape::scalar() { return {Kind::scalar, {}, {}}; }
inline JsonShape JsonShape::object(std::vector<JsonShapeMember> members) {
  return {Kind::object, std::move(members), {}};
}
inline JsonShape JsonShape::array(JsonShape item) {
  JsonShape shape{Kind::array, {}, {}};
  shape.item.push_back(std::move(item));
  return shape;
}
inline JsonShape JsonShape::array() { return {Kind::array, {}, {}}; }

// Parses like parse_json (with duplicate keys allowed, the last one winning) and with the same
// faults and descriptions, but builds only what `shape` asks for: a large document read for a
// few of its values costs little more than the scan of its text. A text the fast reader
// (json_fast_read.h) accepts is read by it; any other goes to parse_json_pruned_by_events.
Result<nlohmann::json> parse_json_pruned(std::string_view text, const JsonShape& shape,
                                         int max_depth = 128);

// The same read through parse_json's event reader alone: the faults, descriptions and values
// that parse_json_pruned keeps.
Result<nlohmann::json> parse_json_pruned_by_events(std::string_view text, const JsonShape& shape,
                                                   int max_depth = 128);

// The description of a JSON library exception without its "[json.exception...] " tag.
std::string json_error_text(const std::exception& error);

}  // namespace kestu
