#include "commands/custom_figures/metadata_checks.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <cstdint>

#include "common/json_text.h"

namespace kestu::commands {

namespace {

// Steps through UTF-8 text one scalar value at a time. An ill-formed sequence comes out as a
// negative value covering its maximal ill-formed part, so it counts as one character that is
// neither white space nor a control character (the text the page sends is always well formed).
struct Utf8Cursor {
  std::string_view text;
  int32_t offset = 0;

  bool done() const { return offset >= static_cast<int32_t>(text.size()); }
  UChar32 next() {
    UChar32 c = 0;
    U8_NEXT(reinterpret_cast<const uint8_t*>(text.data()), offset,
            static_cast<int32_t>(text.size()), c);
    return c;
  }
};

bool is_white_space(UChar32 c) { return c >= 0 && u_isUWhiteSpace(c); }

bool is_refused_control(UChar32 c) {
  return (c >= 0 && c <= 0x1F && c != 0x0A) || (c >= 0x7F && c <= 0x9F);
}

std::string with_label(std::string_view label, std::string_view rest) {
  std::string out(label);
  out += rest;
  return out;
}

}  // namespace

std::string_view trim_text_field(std::string_view value) {
  // Field values are far below 2 GiB (the page's messages are bounded); the cursor works in
  // 32-bit offsets as ICU's macros do.
  Utf8Cursor cursor{value};
  size_t start = value.size();
  size_t end = 0;
  while (!cursor.done()) {
    const auto before = static_cast<size_t>(cursor.offset);
    const UChar32 c = cursor.next();
    if (is_white_space(c)) continue;
    if (start == value.size()) start = before;
    end = static_cast<size_t>(cursor.offset);
  }
  if (start >= end) return value.substr(0, 0);
  return value.substr(start, end - start);
}

Status validate_text_field(std::string_view value, std::string_view label, size_t max_characters,
                           bool required) {
  const std::string_view trimmed = trim_text_field(value);
  if (required && trimmed.empty()) return fail(with_label(label, " is required"));
  size_t characters = 0;
  bool refused = false;
  Utf8Cursor cursor{trimmed};
  while (!cursor.done()) {
    ++characters;
    if (is_refused_control(cursor.next())) refused = true;
  }
  if (characters > max_characters) {
    return fail(
        with_label(label, " must be at most " + std::to_string(max_characters) + " characters"));
  }
  if (refused) return fail(with_label(label, " contains unsupported control characters"));
  return {};
}

Status validate_display_config(const nlohmann::json& value) {
  if (!value.is_object()) return fail("Display configuration must be a JSON object");
  if (to_compact_json(value).size() > kDisplayConfigMaxBytes)
    return fail("Display configuration is too large");
  return {};
}

Status validate_figure_metadata(std::string_view name, std::string_view description,
                                const nlohmann::json& display_config) {
  if (auto status = validate_text_field(name, kNameLabel, kNameMaxCharacters, true); !status) {
    return status;
  }
  if (auto status =
          validate_text_field(description, kDescriptionLabel, kDescriptionMaxCharacters, false);
      !status) {
    return status;
  }
  return validate_display_config(display_config);
}

}  // namespace kestu::commands
