/*
 * Builds a JSON document from the library's SAX events: a scalar event adds a value to the
 * innermost open container, a start event adds an empty container and makes it the innermost, and
 * an end event returns to its parent. An object member takes two events, its key and then its
 * value, with the name held in between. A handler that answers false stops the parse and leaves
 * the reason in the error text.
 */
#include "commands/custom_figures/bounded_json.h"

#include "commands/custom_figures/utf8_names.h"

#include <string>
#include <utility>
#include <vector>

namespace kestu::commands {

namespace {

using nlohmann::json;

// Builds the document from SAX events so that depth and repeated keys can stop the parse
// where they occur; the library's own DOM builder accepts both silently.
class BoundedDomBuilder {
 public:
  BoundedDomBuilder(json& root, BoundedJsonOptions options) : root_(root), options_(options) {}

  bool null() { return add(json(nullptr)) != nullptr; }
  bool boolean(bool value) { return add(json(value)) != nullptr; }
  bool number_integer(json::number_integer_t value) { return add(json(value)) != nullptr; }
  bool number_unsigned(json::number_unsigned_t value) { return add(json(value)) != nullptr; }
  bool number_float(json::number_float_t value, const json::string_t&) {
    return add(json(value)) != nullptr;
  }
  bool string(json::string_t& value) { return add(json(std::move(value))) != nullptr; }
  bool binary(json::binary_t& value) { return add(json::binary(std::move(value))) != nullptr; }

  bool start_object(std::size_t) { return open(json::object()); }
  bool start_array(std::size_t) { return open(json::array()); }
  bool end_object() { return close(); }
  bool end_array() { return close(); }

  bool key(json::string_t& name) {
    if (options_.duplicate_keys == DuplicateKeys::refuse && stack_.back()->contains(name)) {
      error_ = "duplicate key `" + name + "`";
      return false;
    }
    key_ = std::move(name);
    return true;
  }

  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& fault) {
    error_ = fault.what();
    // Drop the library's "[json.exception.parse_error.101] " tag; the rest reads as prose.
    if (error_.starts_with("[json.exception.")) {
      if (const auto end = error_.find("] "); end != std::string::npos) error_.erase(0, end + 2);
    }
    // The description quotes the bytes last read, which need not be UTF-8; it is shown as text.
    error_ = lossy_utf8(error_);
    return false;
  }

  const std::string& error() const { return error_; }

 private:
  json* add(json&& value) {
    if (stack_.empty()) {
      root_ = std::move(value);
      return &root_;
    }
    json& parent = *stack_.back();
    if (parent.is_array()) {
      parent.push_back(std::move(value));
      return &parent.back();
    }
    // Under keep_last a repeated key finds its old value here and replaces it: {"a":1,"a":2} ends
    // with a = 2.
    json& slot = parent[key_];
    slot = std::move(value);
    return &slot;
  }

  bool open(json&& container) {
    // Checked before the container is added, so with a limit of 2 the text [[1]] passes and the
    // third bracket of [[[ is refused. Scalars do not count.
    if (stack_.size() >= options_.max_depth) {
      error_ = "JSON nesting is deeper than " + std::to_string(options_.max_depth) + " levels";
      return false;
    }
    json* placed = add(std::move(container));
    // The pointer stays good while it is on the stack: a parent array can only grow, and so move
    // its elements, after this child has been closed and popped.
    stack_.push_back(placed);
    return true;
  }

  bool close() {
    stack_.pop_back();
    return true;
  }

  json& root_;
  BoundedJsonOptions options_;
  std::vector<json*> stack_;
  std::string key_;
  std::string error_;
};

}  // namespace

Result<json> parse_bounded_json(std::string_view text, BoundedJsonOptions options) {
  json root;
  BoundedDomBuilder builder(root, options);
  // The last two arguments make text after the first value an error and refuse comments.
  const bool ok = json::sax_parse(text, &builder, json::input_format_t::json, true, false);
  if (!ok) {
    if (builder.error().empty()) return fail("invalid JSON");
    return fail(builder.error());
  }
  return root;
}

}  // namespace kestu::commands
