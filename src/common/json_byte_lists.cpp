/*
 * Parses JSON through nlohmann's SAX events into a DOM, storing lists of bytes as binary values.
 * Containers pass through open, which enforces the depth limit, and other values go through value
 * or pack; place attaches whatever is not packed to the innermost open container, tracked by
 * stack_. While a candidate list is being read its numbers gather in packed_, and the list ends
 * either as one binary value or, at the first unfit element, as an ordinary array. A handler that
 * returns false stops the parse, and take then reports the stored error.
 */
#include "common/json_byte_lists.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "common/json_text.h"

namespace kestu {

namespace {

using nlohmann::json;

// Builds the DOM from the reader's events, as nlohmann's own DOM builder does, except for the
// byte lists it packs and the depth it refuses.
class ByteListBuilder final : public nlohmann::json_sax<json> {
 public:
  explicit ByteListBuilder(ByteListOptions options) : options_(options) {}

  Result<json> take() {
    // The error goes first, since root_ may hold a half-built value by then.
    if (error_) return fail(std::move(*error_));
    return std::move(root_);
  }

  bool null() override { return value(json(nullptr)); }
  bool boolean(bool b) override { return value(json(b)); }
  bool number_integer(number_integer_t n) override {
    if (packing_ && n >= 0 && n <= 255) return pack(static_cast<uint8_t>(n));
    return value(json(n));
  }
  bool number_unsigned(number_unsigned_t n) override {
    if (packing_ && n <= 255) return pack(static_cast<uint8_t>(n));
    return value(json(n));
  }
  bool number_float(number_float_t n, const string_t&) override { return value(json(n)); }
  bool string(string_t& s) override { return value(json(std::move(s))); }
  bool binary(binary_t& b) override { return value(json::binary(std::move(b))); }

  bool start_object(std::size_t) override { return open(json::object()); }
  bool key(string_t& k) override {
    // Creates the member as null and remembers where its value goes. A repeated key finds the same
    // member, so the last value wins.
    object_element_ = &(*stack_.back())[k];
    return true;
  }
  bool end_object() override {
    stack_.pop_back();
    return true;
  }
  bool start_array(std::size_t) override {
    if (!open(json::array())) return false;
    // A candidate byte list: numbers are collected until one does not fit.
    if (stack_.size() == options_.byte_list_depth && stack_.size() >= 2 &&
        stack_[stack_.size() - 2]->is_object()) {
      packing_ = true;
      packed_.clear();
    }
    return true;
  }
  bool end_array() override {
    // Packing still being on means each element was a byte. The empty array placed at the start is
    // then replaced, unless nothing was collected.
    if (packing_) {
      packing_ = false;
      if (!packed_.empty()) *stack_.back() = json::binary(std::exchange(packed_, {}));
    }
    stack_.pop_back();
    return true;
  }

  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) override {
    error_ = json_error_text(e);
    return false;
  }

 private:
  bool pack(uint8_t byte) {
    packed_.push_back(byte);
    return true;
  }

  // The list turned out to hold something else: what was packed goes back as numbers.
  void unpack() {
    // For [1, 2, 300], the 300 does not fit: 1 and 2 are put into the array as numbers first, then
    // 300 follows, so the order is kept.
    if (!packing_) return;
    packing_ = false;
    json& list = *stack_.back();
    for (const uint8_t byte : packed_) list.push_back(byte);
    packed_.clear();
  }

  json* place(json&& v) {
    // Must come before attaching: any value that arrives here during packing, a nested container
    // included, shows that the list is not a pure byte list.
    unpack();
    if (stack_.empty()) {
      root_ = std::move(v);
      return &root_;
    }
    if (stack_.back()->is_array()) {
      stack_.back()->push_back(std::move(v));
      // This pointer holds while the element is open, because its parent array receives nothing
      // more, and so cannot reallocate, until the element has been closed and popped.
      return &stack_.back()->back();
    }
    *object_element_ = std::move(v);
    return object_element_;
  }

  bool value(json&& v) {
    place(std::move(v));
    return true;
  }

  bool open(json&& container) {
    // Tested before pushing, so with a limit of 128 the 128th nested container is accepted and the
    // 129th refused.
    if (stack_.size() >= options_.max_depth) {
      error_ = "recursion limit exceeded";
      return false;
    }
    stack_.push_back(place(std::move(container)));
    return true;
  }

  ByteListOptions options_;
  json root_;
  std::vector<json*> stack_;
  json* object_element_ = nullptr;
  bool packing_ = false;
  std::vector<uint8_t> packed_;
  std::optional<std::string> error_;
};

}  // namespace

Result<json> parse_json_with_byte_lists(std::string_view text, ByteListOptions options) {
  ByteListBuilder builder(options);
  try {
    // The two flags make text after the value an error and refuse comments.
    json::sax_parse(text.begin(), text.end(), &builder, json::input_format_t::json, true, false);
  } catch (const json::exception& e) {
    return fail(json_error_text(e));
  }
  return builder.take();
}

json expand_byte_list(json value) {
  if (!value.is_binary()) return value;
  json list = json::array();
  for (const uint8_t byte : value.get_binary()) list.push_back(byte);
  return list;
}

}  // namespace kestu
