#include "common/json_text.h"

#include "common/utf8.h"

#include <optional>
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
class GuardedBuilder {
 public:
  GuardedBuilder(json& root, JsonReadOptions options) : root_(root), options_(options) {}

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
    auto& members = open_.back()->get_ref<json::object_t&>();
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
  // Stores a value where the reader stands and answers where it went.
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
    *member_ = json(std::forward<Value>(value));
    return member_;
  }

  template <class Value>
  bool put(Value&& value) {
    place(std::forward<Value>(value));
    return true;
  }

  bool open(json::value_t kind) {
    if (open_.size() >= static_cast<std::size_t>(options_.max_depth)) {
      return refuse("recursion limit exceeded");
    }
    open_.push_back(place(kind));
    return true;
  }

  bool close() {
    open_.pop_back();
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
  std::optional<std::string> error_;
};

}  // namespace

Result<nlohmann::json> parse_json(std::string_view text, JsonReadOptions options) {
  json value;
  GuardedBuilder builder(value, options);
  // One pass over the text: nlohmann's callback parser would rescan each container's items
  // after every nested value, which is quadratic in large glTF arrays.
  const bool parsed = json::sax_parse(text.data(), text.data() + text.size(), &builder,
                                      json::input_format_t::json, /*strict=*/true,
                                      /*ignore_comments=*/false);
  if (!parsed) return fail(builder.error().value_or("parse error"));
  return value;
}

}  // namespace kestu
