#include "common/json_pruned_read.h"

#include "common/json_fast_read.h"
#include "common/json_pruned_frames.h"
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

Status read_json_pruned(std::string_view text, const JsonShape& shape, int max_depth,
                        JsonPrunedSink& sink) {
  if (read_json_pruned_fast(text, shape, max_depth, sink)) return {};
  sink.restart();
  return read_json_pruned_by_events(text, shape, max_depth, sink);
}

namespace {

// Long runs are cut short at first: a text that fails is then described at a fraction of the
// cost; one that is read whole with a string cut short is read again as it is, unless the sink
// keeps no more of a string than the shortened read hands over exactly. A number that lost
// digits is valued from all of them, as the whole read values it; one that lost zeros after its
// point and so seemed out of range is left to the whole read.
template <class Text>
Status read_pruned_twice(Text& text, const JsonShape& shape, int max_depth, JsonPrunedSink& sink,
                         void (*rewind)(Text&)) {
  PrunedEvents shortened(shape, max_depth, sink);
  auto read = shortened.read(text, {.refuse_byte_order_mark = true, .shorten_long_strings = true});
  if (!shortened.unsure() && (!read || !shortened.cut_a_string() ||
                              sink.kept_string_bytes() <= kShortenedStringHeadBytes)) {
    return read;
  }
  sink.restart();
  rewind(text);
  return PrunedEvents(shape, max_depth, sink).read(text, {.refuse_byte_order_mark = true});
}

}  // namespace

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
