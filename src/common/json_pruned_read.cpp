#include "common/json_pruned_read.h"

#include "common/json_fast_read.h"
#include "common/json_sax.h"

namespace kestu {

namespace {

using nlohmann::json;

// Turns the event reader's events into pruned reports, refusing nesting deeper than the limit
// in reported and unreported values alike. Only the open containers are kept.
class PrunedEvents : public JsonSaxEvents<PrunedEvents> {
 public:
  PrunedEvents(const JsonShape& shape, int max_depth, JsonPrunedSink& sink)
      : root_(shape), max_depth_(max_depth), sink_(sink) {}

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

  bool scalar(json value) {
    const JsonShape* shape = arrive();
    if (shape == nullptr) return true;
    sink_.value(shape->kind == JsonShape::Kind::ignored ? json(nullptr) : std::move(value));
    return true;
  }

  bool open(bool is_array) {
    if (open_.size() >= static_cast<std::size_t>(max_depth_)) {
      return refuse("recursion limit exceeded");
    }
    const auto kind = is_array ? JsonShape::Kind::array : JsonShape::Kind::object;
    const JsonShape* shape = arrive();
    Frame frame{nullptr, is_array};
    if (shape != nullptr && shape->kind != kind) {
      sink_.value(nullptr);
    } else if (shape != nullptr) {
      frame.shape = shape;
      frame.counting = is_array && shape->counts_items();
      if (!is_array) {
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

  const JsonShape& root_;
  int max_depth_;
  JsonPrunedSink& sink_;
  std::vector<Frame> open_;          // containers open, innermost last
  const JsonShape* next_ = nullptr;  // the shape of the innermost object's next member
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

Status read_json_pruned_by_events(std::string_view text, const JsonShape& shape, int max_depth,
                                  JsonPrunedSink& sink) {
  return PrunedEvents(shape, max_depth, sink).read(text);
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
