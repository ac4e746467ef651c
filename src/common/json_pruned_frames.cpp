/*
 * Turns a reader's events into sink reports, using a stack of open containers. A scalar's shape
 * comes from arrive() and goes to report(); key() sets what arrive() answers for the member's
 * value, and open() calls arrive() itself. A null shape silences a value and its contents.
 */
#include "common/json_pruned_frames.h"

#include <utility>

namespace kestu {

using nlohmann::json;

const JsonShape* JsonPrunedFrames::arrive() {
  if (open_.empty()) return &root_;
  Frame& frame = open_.back();
  if (!frame.is_array) return next_;
  if (frame.counting) {
    ++frame.items;
    return nullptr;
  }
  // Not empty here: open() marks an array without an item shape as counting.
  return frame.shape == nullptr ? nullptr : &frame.shape->item.front();
}

void JsonPrunedFrames::report(const JsonShape* shape, json scalar) {
  if (const auto* text = scalar.get_ptr<const json::string_t*>()) {
    return report_text(shape, *text);
  }
  if (shape == nullptr) return;
  if (shape->kind == JsonShape::Kind::ignored) return sink_.value(json(nullptr));
  sink_.value(std::move(scalar));
}

void JsonPrunedFrames::report_text(const JsonShape* shape, std::string_view scalar) {
  if (shape == nullptr) return;
  if (shape->kind == JsonShape::Kind::ignored) return sink_.value(json(nullptr));
  sink_.text(scalar.substr(0, sink_.kept_string_bytes()));
}

void JsonPrunedFrames::key(std::string_view name) {
  const Frame& frame = open_.back();
  // Otherwise an unnamed member would take the previous one's shape.
  next_ = nullptr;
  if (frame.shape == nullptr) return;
  if (const JsonShapeMember* wanted = frame.shape->named(name)) {
    sink_.member(name);
    next_ = &wanted->shape;
  }
}

bool JsonPrunedFrames::open(bool is_array) {
  if (max_depth_ < 1 || open_.size() >= static_cast<std::size_t>(max_depth_)) return false;
  const auto kind = is_array ? JsonShape::Kind::array : JsonShape::Kind::object;
  const JsonShape* shape = arrive();
  Frame frame{nullptr, is_array};
  if (shape != nullptr && shape->kind != kind) {
    // This null stands for the whole container: its frame keeps no shape, so nothing inside is
    // reported.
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

void JsonPrunedFrames::close() {
  const Frame frame = open_.back();
  open_.pop_back();
  if (frame.shape == nullptr) return;
  if (!frame.is_array) {
    sink_.end_object();
  } else if (frame.counting) {
    // For [1,[2,3],4] this is 3: the inner array counts once, its items meet its own shapeless
    // frame.
    sink_.counted_array(frame.items);
  } else {
    sink_.end_array();
  }
}

}  // namespace kestu
