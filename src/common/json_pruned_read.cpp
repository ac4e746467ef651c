#include "common/json_pruned_read.h"

#include "common/json_fast_read.h"
#include "common/json_pruned_frames.h"
#include "common/json_resume_point.h"
#include "common/json_sax.h"

namespace kestu {

namespace {

using nlohmann::json;

// Turns the event reader's events into pruned reports, refusing nesting deeper than the limit
// in reported and unreported values alike. Only the open containers are kept.
class PrunedEvents : public JsonSaxEvents<PrunedEvents> {
 public:
  PrunedEvents(const JsonShape& shape, int max_depth, JsonPrunedSink& sink)
      : frames_(shape, max_depth, sink) {}

  bool key(json::string_t& name) {
    frames_.key(name);
    return true;
  }

  bool scalar(json value) {
    frames_.report(frames_.arrive(), std::move(value));
    return true;
  }

  bool open(bool is_array) { return frames_.open(is_array) || refuse("recursion limit exceeded"); }

  bool close() {
    frames_.close();
    return true;
  }

 private:
  JsonPrunedFrames frames_;
};

}  // namespace

void JsonPrunedBuilder::value(json scalar) { slot() = std::move(scalar); }

void JsonPrunedBuilder::begin_object() {
  json& object = slot();
  object = json::object();
  open_.push_back(&object);
}

void JsonPrunedBuilder::member(std::string_view name) {
  // An existing member is found again: its value is replaced, so the last of equal keys wins.
  member_ = &(*open_.back())[std::string(name)];
}

void JsonPrunedBuilder::end_object() { open_.pop_back(); }

void JsonPrunedBuilder::begin_array() {
  json& array = slot();
  array = json::array();
  open_.push_back(&array);
}

void JsonPrunedBuilder::end_array() { open_.pop_back(); }

void JsonPrunedBuilder::counted_array(std::uint64_t items) {
  json& array = slot();
  array = json::array();
  array.get_ref<json::array_t&>().resize(static_cast<std::size_t>(items));
}

void JsonPrunedBuilder::restart() {
  root_ = json();
  open_.clear();
  member_ = nullptr;
}

json& JsonPrunedBuilder::slot() {
  if (open_.empty()) return root_;
  json& parent = *open_.back();
  if (!parent.is_array()) return *member_;
  auto& items = parent.get_ref<json::array_t&>();
  items.emplace_back();
  return items.back();
}

namespace {

// Long runs are cut short at first: a text that fails is then described at a fraction of the
// cost; one that is read whole with a string cut short is read again as it is, unless the sink
// keeps no more of a string than the shortened read hands over exactly. A number that lost
// digits is valued from all of them, as the whole read values it; one that lost zeros after its
// point and so seemed out of range is left to the whole read.
template <class Text>
Status read_pruned_twice(Text& text, const JsonShape& shape, int max_depth, JsonPrunedSink& sink,
                         void (*rewind)(Text&), JsonLexing lexing = {}) {
  lexing.refuse_byte_order_mark = true;
  lexing.shorten_long_strings = true;
  PrunedEvents shortened(shape, max_depth, sink);
  auto read = shortened.read(text, lexing);
  if (!shortened.unsure() && (!read || !shortened.cut_a_string() ||
                              sink.kept_string_bytes() <= kShortenedStringHeadBytes)) {
    return read;
  }
  sink.restart();
  rewind(text);
  lexing.shorten_long_strings = false;
  return PrunedEvents(shape, max_depth, sink).read(text, lexing);
}

// A text's pieces from a resume point on, its stand-in before them.
class ResumedPieces final : public JsonTextPieces {
 public:
  ResumedPieces(std::string_view stand_in, JsonTextPieces& rest)
      : stand_in_(stand_in), rest_(rest) {}

  std::string_view next() override {
    if (!stand_in_given_) {
      stand_in_given_ = true;
      return stand_in_;
    }
    return rest_.next();
  }
  void rewind() override {
    rest_.rewind();
    stand_in_given_ = false;
  }

 private:
  std::string_view stand_in_;
  JsonTextPieces& rest_;
  bool stand_in_given_ = false;
};

}  // namespace

Status read_json_pruned(std::string_view text, const JsonShape& shape, int max_depth,
                        JsonPrunedSink& sink) {
  JsonPrunedStream stream(shape, max_depth, sink);
  if (stream.write(text) && stream.finish()) return {};
  sink.restart();
  if (const auto fault = stream.fault()) {
    JsonTextInOnePiece whole(text);
    if (const auto point = find_json_resume_point(whole, *fault)) {
      JsonTextInOnePiece rest(text.substr(point->offset));
      if (auto read = read_json_pruned_resumed(*point, rest, shape, max_depth, sink)) return *read;
    }
  }
  return read_json_pruned_by_events(text, shape, max_depth, sink);
}

std::optional<Status> read_json_pruned_resumed(const JsonResumePoint& point, JsonTextPieces& rest,
                                               const JsonShape& shape, int max_depth,
                                               JsonPrunedSink& sink) {
  ResumedPieces text(point.stand_in, rest);
  const JsonLexing lexing{.lines_before = point.lines,
                          .columns_before = point.columns - point.stand_in.size()};
  Status read = read_pruned_twice<JsonTextPieces>(
      text, shape, max_depth, sink, [](JsonTextPieces& pieces) { pieces.rewind(); }, lexing);
  sink.restart();
  if (read) return std::nullopt;
  return read;
}

Status read_json_pruned_by_events(std::string_view text, const JsonShape& shape, int max_depth,
                                  JsonPrunedSink& sink) {
  return read_pruned_twice<std::string_view>(text, shape, max_depth, sink,
                                             [](std::string_view&) {});
}

Status read_json_pruned_by_events(JsonTextPieces& pieces, const JsonShape& shape, int max_depth,
                                  JsonPrunedSink& sink) {
  return read_pruned_twice<JsonTextPieces>(pieces, shape, max_depth, sink,
                                           [](JsonTextPieces& text) { text.rewind(); });
}

Result<json> parse_json_pruned(std::string_view text, const JsonShape& shape, int max_depth) {
  JsonPrunedBuilder builder;
  if (auto read = read_json_pruned(text, shape, max_depth, builder); !read) {
    return fail(read.error());
  }
  return builder.take();
}

Result<json> parse_json_pruned_by_events(std::string_view text, const JsonShape& shape,
                                         int max_depth) {
  JsonPrunedBuilder builder;
  if (auto read = read_json_pruned_by_events(text, shape, max_depth, builder); !read) {
    return fail(read.error());
  }
  return builder.take();
}

}  // namespace kestu
