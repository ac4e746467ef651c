#pragma once
// The event reader's (nlohmann's SAX) callbacks, passed on to a handler that takes each scalar
// as one value and each container's start with its kind, and one run of the reader over a text.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include <nlohmann/json.hpp>

#include "common/json_text.h"
#include "common/result.h"

namespace kestu {

// Derived provides scalar(json), open(bool is_array), close() and, for objects, key(string&).
template <class Derived>
class JsonSaxEvents {
 public:
  using json = nlohmann::json;

  bool null() { return derived().scalar(nullptr); }
  bool boolean(bool value) { return derived().scalar(value); }
  bool number_integer(json::number_integer_t value) { return derived().scalar(value); }
  bool number_unsigned(json::number_unsigned_t value) { return derived().scalar(value); }
  bool number_float(json::number_float_t value, const json::string_t&) {
    return derived().scalar(value);
  }
  bool string(json::string_t& value) { return derived().scalar(std::move(value)); }
  bool binary(json::binary_t& value) { return derived().scalar(json::binary(std::move(value))); }

  bool start_object(std::size_t) { return derived().open(false); }
  bool start_array(std::size_t) { return derived().open(true); }
  bool end_object() { return derived().close(); }
  bool end_array() { return derived().close(); }

  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& error) {
    return refuse(json_error_text(error));
  }

  // Reads `text` (exactly one JSON value) through the handler; fails with the first fault.
  Status read(std::string_view text) {
    // One pass over the text: nlohmann's callback parser would rescan each container's items
    // after every nested value, which is quadratic in large glTF arrays.
    const bool parsed = json::sax_parse(text.data(), text.data() + text.size(), &derived(),
                                        json::input_format_t::json, /*strict=*/true,
                                        /*ignore_comments=*/false);
    if (!parsed) return fail(error_.value_or("parse error"));
    return {};
  }

 protected:
  bool refuse(std::string text) {
    error_ = std::move(text);
    return false;
  }

 private:
  Derived& derived() { return static_cast<Derived&>(*this); }

  std::optional<std::string> error_;
};

}  // namespace kestu
