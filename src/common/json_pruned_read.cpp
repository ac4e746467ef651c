#include "common/json_pruned_read.h"

#include <optional>

#include "common/json_fast_read.h"
#include "common/json_text.h"

namespace kestu {

namespace {

using nlohmann::json;

// Turns the event reader's events into pruned reports, refusing nesting deeper than the limit
// in reported and unreported values alike. Only the open containers are kept.
class PrunedEvents {
 public:
  PrunedEvents(const JsonShape& shape, int max_depth, JsonPrunedSink& sink)
      : root_(shape), max_depth_(max_depth), sink_(sink) {}

  bool null() { return scalar(nullptr); }
  bool boolean(bool value) { return scalar(value); }
  bool number_integer(json::number_integer_t value) { return scalar(value); }
  bool number_unsigned(json::number_unsigned_t value) { return scalar(value); }
  bool number_float(json::number_float_t value, const json::string_t&) { return scalar(value); }
  bool string(json::string_t& value) { return scalar(std::move(value)); }
  bool binary(json::binary_t& value) { return scalar(json::binary(std::move(value))); }

  bool start_object(std::size_t) { return open(JsonShape::Kind::object); }
  bool start_array(std::size_t) { return open(JsonShape::Kind::array); }
  bool end_object() { return close(); }
  bool end_array() { return close(); }

  bool key(json::string_t& name) {
    const Frame& frame = open_.back();
    next_ = nullptr;
    if (frame.shape == nullptr) return true;
    if (const JsonShapeMember* wanted = frame.shape->named(name)) {
      sink_.member(name);
      next_ = &wanted->shape;
    }
    return true;
  }

  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& error) {
    error_ = json_error_text(error);
    return false;
  }

  const std::optional<std::string>& error() const { return error_; }

 private:
  struct Frame {
    const JsonShape* shape;  // null when the container is not reported
    bool is_array;
    bool counting = false;  // an array whose items are only counted
    std::uint64_t items = 0;
  };

  // The shape of the value the reader stands at; null when it is not reported. Counts it when
  // it is an item of a counted array.
  const JsonShape* arrive() {
    if (open_.empty()) return &root_;
    Frame& frame = open_.back();
    if (!frame.is_array) return next_;
    if (frame.counting) {
      ++frame.items;
      return nullptr;
    }
    return frame.shape == nullptr ? nullptr : &frame.shape->item.front();
  }

  bool scalar(json value) {
    const JsonShape* shape = arrive();
    if (shape == nullptr) return true;
    sink_.value(shape->kind == JsonShape::Kind::ignored ? json(nullptr) : std::move(value));
    return true;
  }

  bool open(JsonShape::Kind kind) {
    if (open_.size() >= static_cast<std::size_t>(max_depth_)) {
      error_ = "recursion limit exceeded";
      return false;
    }
    const JsonShape* shape = arrive();
    Frame frame{nullptr, kind == JsonShape::Kind::array};
    if (shape != nullptr && shape->kind != kind) {
      sink_.value(nullptr);
    } else if (shape != nullptr) {
      frame.shape = shape;
      frame.counting = frame.is_array && shape->counts_items();
      if (!frame.is_array) {
        sink_.begin_object();
      } else if (!frame.counting) {
        sink_.begin_array();
      }
    }
    open_.push_back(frame);
    return true;
  }

  bool close() {
    const Frame frame = open_.back();
    open_.pop_back();
    if (frame.shape == nullptr) return true;
    if (!frame.is_array) {
      sink_.end_object();
    } else if (frame.counting) {
      sink_.counted_array(frame.items);
    } else {
      sink_.end_array();
    }
    return true;
  }

  const JsonShape& root_;
  int max_depth_;
  JsonPrunedSink& sink_;
  std::vector<Frame> open_;            // containers open, innermost last
  const JsonShape* next_ = nullptr;  // the shape of the innermost object's next member
  std::optional<std::string> error_;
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
                        JsonPrunedSink& sink, std::size_t padding) {
  if (read_json_pruned_fast(text, shape, max_depth, sink, padding)) return {};
  sink.restart();
  return read_json_pruned_by_events(text, shape, max_depth, sink);
}

Status read_json_pruned_by_events(std::string_view text, const JsonShape& shape, int max_depth,
                                  JsonPrunedSink& sink) {
  PrunedEvents events(shape, max_depth, sink);
  const bool parsed = json::sax_parse(text.data(), text.data() + text.size(), &events,
                                      json::input_format_t::json, /*strict=*/true,
                                      /*ignore_comments=*/false);
  if (!parsed) return fail(events.error().value_or("parse error"));
  return {};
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
