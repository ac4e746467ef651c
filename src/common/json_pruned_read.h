#pragma once
// Pruned JSON reads: a text is read whole, with parse_json's faults and descriptions, but only
// the values a shape names are reported, as they come, to a sink that keeps what it needs. A
// large document read for a few of its values costs little more than the scan of its text.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "common/result.h"

namespace kestu {

// What a pruned read reports of a value. A value of the kind its shape asks for is reported as
// the shape says; any other value in its place is reported as null, without its contents.
struct JsonShapeMember;
struct JsonShape {
  enum class Kind {
    ignored,  // an object's member: not reported at all; an array's item: only counted
    scalar,   // reported as it is when it is no object or array
    object,   // only the members named in `members` are reported
    array,    // every item is reported as `item` says
  };
  Kind kind = Kind::ignored;
  std::vector<JsonShapeMember> members;
  std::vector<JsonShape> item;  // the items' shape; none means ignored

  static JsonShape scalar();
  static JsonShape object(std::vector<JsonShapeMember> members);
  static JsonShape array(JsonShape item);
  // An array whose items are only counted.
  static JsonShape array();

  // Whether this array shape only counts its items.
  bool counts_items() const { return item.empty() || item.front().kind == Kind::ignored; }
  // The member of this object shape with that name; null when it names none.
  const JsonShapeMember* named(std::string_view name) const;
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
inline const JsonShapeMember* JsonShape::named(std::string_view name) const {
  for (const JsonShapeMember& member : members) {
    // The first byte first: most names differ there, and the whole compare is a call.
    if (member.name.size() == name.size() && (name.empty() || member.name[0] == name[0]) &&
        member.name == name) {
      return &member;
    }
  }
  return nullptr;
}

class JsonTextPieces;

// Receives a pruned read's reports in the order of the text. Every member the shape names is
// reported, a repeated key as often as it occurs (the last one is the one that counts). The
// items of an array whose items are only counted are reported once, by their number, when the
// array ends: counted_array stands for the whole array.
class JsonPrunedSink {
 public:
  virtual ~JsonPrunedSink() = default;
  // A scalar where the shape keeps one; null for a value of another kind or an ignored one.
  virtual void value(nlohmann::json scalar) = 0;
  // A string where the shape keeps a scalar, cut to kept_string_bytes(). By default reported
  // as a value; a sink that reads millions of short strings takes them here without a copy.
  virtual void text(std::string_view scalar) { value(nlohmann::json(std::string(scalar))); }
  virtual void begin_object() = 0;
  virtual void member(std::string_view name) = 0;  // a named member; its value comes next
  virtual void end_object() = 0;
  virtual void begin_array() = 0;
  virtual void end_array() = 0;
  virtual void counted_array(std::uint64_t items) = 0;
  // Forget every report: the read starts over from the beginning of the text.
  virtual void restart() = 0;
  // A reported string longer than this is handed over as its first this many bytes (cut
  // anywhere, even inside a character); the readers then need not hold it whole.
  virtual std::size_t kept_string_bytes() const { return static_cast<std::size_t>(-1); }
};

// The start of every string that a read with JsonLexing::shorten_long_strings hands over
// exactly; a sink that keeps no more of a string needs no second read.
inline constexpr std::size_t kShortenedStringHeadBytes = 512;

// Reads `text` (one JSON value, white space around it allowed, nesting up to `max_depth`,
// repeated keys allowed, no byte-order mark) and reports to `sink` what `shape` selects. The
// faults are those of parse_json refusing a byte-order mark, with its descriptions; after a fault
// the sink's reports are incomplete. A text the fast reader (json_fast_read.h) reads is read by it;
// one it finds at fault, by the event reader from shortly before the fault where it can be
// (json_resume_point.h); any other goes to read_json_pruned_by_events.
Status read_json_pruned(std::string_view text, const JsonShape& shape, int max_depth,
                        JsonPrunedSink& sink);

// The same read through parse_json's event reader alone: the faults, descriptions and reports
// that read_json_pruned keeps.
Status read_json_pruned_by_events(std::string_view text, const JsonShape& shape, int max_depth,
                                  JsonPrunedSink& sink);
// The same over a text in pieces (json_sax.h), which it may read twice.
Status read_json_pruned_by_events(JsonTextPieces& pieces, const JsonShape& shape, int max_depth,
                                  JsonPrunedSink& sink);

struct JsonResumePoint;

// Reads a text that the fast reader found at fault through the event reader from the resume
// point on (json_resume_point.h): `rest` holds the text's bytes after the point. Answers the
// whole read's fault, the sink restarted; or none when the reader finds no fault there (the
// readers disagree), which only a read of the whole text answers.
std::optional<Status> read_json_pruned_resumed(const JsonResumePoint& point, JsonTextPieces& rest,
                                               const JsonShape& shape, int max_depth,
                                               JsonPrunedSink& sink);

// Builds the reported values as a document: unnamed members absent, counted items and values of
// another kind null, the last of repeated keys kept.
class JsonPrunedBuilder final : public JsonPrunedSink {
 public:
  void value(nlohmann::json scalar) override;
  void begin_object() override;
  void member(std::string_view name) override;
  void end_object() override;
  void begin_array() override;
  void end_array() override;
  void counted_array(std::uint64_t items) override;
  void restart() override;

  nlohmann::json take() { return std::move(root_); }

 private:
  nlohmann::json& slot();

  nlohmann::json root_;
  std::vector<nlohmann::json*> open_;  // containers being filled, innermost last
  nlohmann::json* member_ = nullptr;   // where the innermost object's next value goes
};

// read_json_pruned and read_json_pruned_by_events, building the document.
Result<nlohmann::json> parse_json_pruned(std::string_view text, const JsonShape& shape,
                                         int max_depth = 128);
Result<nlohmann::json> parse_json_pruned_by_events(std::string_view text, const JsonShape& shape,
                                                   int max_depth = 128);

}  // namespace kestu
