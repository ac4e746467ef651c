#include "common/json_text.h"

#include "common/json_fast_read.h"
#include "common/utf8.h"

#include <algorithm>
#include <vector>

namespace kestu {

std::string to_compact_json(const nlohmann::json& value) {
  return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::string json_error_text(const std::exception& error) {
  std::string_view text = error.what();
  if (text.starts_with("[json.exception.")) {
    const auto end = text.find("] ");
    if (end != std::string_view::npos) text.remove_prefix(end + 2);
  }
  // The description quotes the bytes last read, which need not be UTF-8; it is shown as text.
  return utf8_lossy(text);
}

namespace {

using nlohmann::json;

// Builds the value from the reader's events in one pass, refusing deep nesting and, when
// asked, a key its object already holds (the object being built is the set of keys seen).
// Given a shape, it builds only what the shape asks for and skips the rest of the events.
class GuardedBuilder {
 public:
  GuardedBuilder(json& root, JsonReadOptions options, const JsonShape* shape = nullptr)
      : root_(root), options_(options), next_shape_(shape) {}

  bool null() { return put(nullptr); }
  bool boolean(bool value) { return put(value); }
  bool number_integer(json::number_integer_t value) { return put(value); }
  bool number_unsigned(json::number_unsigned_t value) { return put(value); }
  bool number_float(json::number_float_t value, const json::string_t&) { return put(value); }
  bool string(json::string_t& value) { return put(std::move(value)); }
  bool binary(json::binary_t& value) { return put(json::binary(std::move(value))); }

  bool start_object(std::size_t) { return open(json::value_t::object); }
  bool start_array(std::size_t) { return open(json::value_t::array); }
  bool end_object() { return close(); }
  bool end_array() { return close(); }

  bool key(json::string_t& name) {
    if (skipped_ > 0) return true;
    auto& members = open_.back()->get_ref<json::object_t&>();
    if (!shapes_.empty()) {
      const auto& wanted = shapes_.back()->members;
      const auto found = std::find_if(wanted.begin(), wanted.end(),
                                      [&](const auto& member) { return member.name == name; });
      if (found == wanted.end()) {
        member_ = nullptr;
        next_shape_ = &kIgnored;
        return true;
      }
      next_shape_ = &found->shape;
    }
    // try_emplace leaves `name` alone when the key is there already.
    auto [slot, added] = members.try_emplace(std::move(name));
    if (!added && options_.refuse_duplicate_keys) {
      return refuse("duplicate key `" + slot->first + "`");
    }
    member_ = &slot->second;  // the last of two equal keys wins when they are allowed
    return true;
  }

  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& error) {
    error_ = json_error_text(error);
    return false;
  }

  const std::optional<std::string>& error() const { return error_; }

 private:
  static inline const JsonShape kIgnored{};

  // The shape of the value the reader stands at; null when the whole value is built.
  const JsonShape* shape_here() const {
    if (next_shape_ == nullptr || open_.empty() || !open_.back()->is_array()) return next_shape_;
    const auto& item = shapes_.back()->item;
    return item.empty() ? &kIgnored : &item.front();
  }

  // Stores a value where the reader stands and answers where it went; null for an ignored
  // member, which is not stored.
  template <class Value>
  json* place(Value&& value) {
    if (open_.empty()) {
      root_ = json(std::forward<Value>(value));
      return &root_;
    }
    json& parent = *open_.back();
    if (parent.is_array()) {
      auto& items = parent.get_ref<json::array_t&>();
      items.emplace_back(std::forward<Value>(value));
      return &items.back();
    }
    if (member_ == nullptr) return nullptr;
    *member_ = json(std::forward<Value>(value));
    return member_;
  }

  template <class Value>
  bool put(Value&& value) {
    if (skipped_ > 0) return true;
    const JsonShape* shape = shape_here();
    if (shape != nullptr && shape->kind == JsonShape::Kind::ignored) {
      place(nullptr);
    } else {
      place(std::forward<Value>(value));
    }
    return true;
  }

  bool open(json::value_t kind) {
    if (open_.size() + skipped_ >= static_cast<std::size_t>(options_.max_depth)) {
      return refuse("recursion limit exceeded");
    }
    if (skipped_ > 0) {
      ++skipped_;
      return true;
    }
    const JsonShape* shape = shape_here();
    if (shape != nullptr) {
      const auto wanted =
          kind == json::value_t::object ? JsonShape::Kind::object : JsonShape::Kind::array;
      if (shape->kind != wanted) {
        place(nullptr);
        skipped_ = 1;
        return true;
      }
      shapes_.push_back(shape);
    }
    open_.push_back(place(kind));
    return true;
  }

  bool close() {
    if (skipped_ > 0) {
      --skipped_;
    } else {
      open_.pop_back();
      if (!shapes_.empty()) shapes_.pop_back();
    }
    return true;
  }

  bool refuse(std::string text) {
    error_ = std::move(text);
    return false;
  }

  json& root_;
  JsonReadOptions options_;
  std::vector<json*> open_;  // containers being filled, innermost last
  json* member_ = nullptr;   // the member the next value of the innermost object goes to
  // With a shape: the shapes of the open containers, and of an object's next member.
  std::vector<const JsonShape*> shapes_;
  const JsonShape* next_shape_ = nullptr;
  std::size_t skipped_ = 0;  // depth inside a value that is not built
  std::optional<std::string> error_;
};

Result<nlohmann::json> read_json(std::string_view text, GuardedBuilder& builder, json& value) {
  // One pass over the text: nlohmann's callback parser would rescan each container's items
  // after every nested value, which is quadratic in large glTF arrays.
  const bool parsed = json::sax_parse(text.data(), text.data() + text.size(), &builder,
                                      json::input_format_t::json, /*strict=*/true,
                                      /*ignore_comments=*/false);
  if (!parsed) return fail(builder.error().value_or("parse error"));
  return std::move(value);
}

}  // namespace

Result<nlohmann::json> parse_json(std::string_view text, JsonReadOptions options) {
  json value;
  GuardedBuilder builder(value, options);
  return read_json(text, builder, value);
}

Result<nlohmann::json> parse_json_pruned(std::string_view text, const JsonShape& shape,
                                         int max_depth) {
  if (auto fast = parse_json_pruned_fast(text, shape, max_depth)) return std::move(*fast);
  return parse_json_pruned_by_events(text, shape, max_depth);
}

Result<nlohmann::json> parse_json_pruned_by_events(std::string_view text, const JsonShape& shape,
                                                   int max_depth) {
  json value;
  GuardedBuilder builder(value, {.max_depth = max_depth, .refuse_duplicate_keys = false}, &shape);
  return read_json(text, builder, value);
}

}  // namespace kestu
