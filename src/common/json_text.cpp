#include "common/json_text.h"

#include "common/json_sax.h"
#include "common/utf8.h"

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
class GuardedBuilder : public JsonSaxEvents<GuardedBuilder> {
 public:
  GuardedBuilder(json& root, JsonReadOptions options) : root_(root), options_(options) {}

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

  bool scalar(json value) {
    place(std::move(value));
    return true;
  }

  bool open(bool is_array) {
    if (open_.size() >= static_cast<std::size_t>(options_.max_depth)) {
      return refuse("recursion limit exceeded");
    }
    open_.push_back(place(is_array ? json::array() : json::object()));
    return true;
  }

  bool close() {
    open_.pop_back();
    return true;
  }

 private:
  // Stores a value where the reader stands and answers where it went.
  json* place(json value) {
    if (open_.empty()) {
      root_ = std::move(value);
      return &root_;
    }
    json& parent = *open_.back();
    if (parent.is_array()) {
      auto& items = parent.get_ref<json::array_t&>();
      items.push_back(std::move(value));
      return &items.back();
    }
    *member_ = std::move(value);
    return member_;
  }

  json& root_;
  JsonReadOptions options_;
  std::vector<json*> open_;  // containers being filled, innermost last
  json* member_ = nullptr;   // the member the next value of the innermost object goes to
};

}  // namespace

Result<nlohmann::json> parse_json(std::string_view text, JsonReadOptions options) {
  json value;
  GuardedBuilder builder(value, options);
  if (auto read = builder.read(text); !read) return fail(read.error());
  return value;
}

}  // namespace kestu
