/*
 * Turns an environment variable into the start mode, with desktop as the fallback for every value
 * other than "pet" in some letter case.
 */
#include "main/start_mode.h"

#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <cstdlib>
#include <string>

#include "common/utf8.h"

namespace kestu {

StartMode start_mode_from(std::optional<std::string_view> value) {
  // Checked first because fromUTF8 would replace malformed bytes instead of reporting them.
  if (!value || !is_valid_utf8(*value)) return StartMode::desktop;
  icu::UnicodeString text = icu::UnicodeString::fromUTF8(
      icu::StringPiece(value->data(), static_cast<int32_t>(value->size())));
  // The root locale: the same full mapping everywhere, whatever the user's language.
  text.toLower(icu::Locale::getRoot());
  std::string lowered;
  text.toUTF8String(lowered);
  // "PET" and "Pet" match; " pet" and an empty value do not.
  return lowered == "pet" ? StartMode::pet : StartMode::desktop;
}

StartMode read_start_mode() {
  const char* value = std::getenv(kStartModeVariable);
  // A string_view must not be built from a null pointer, so an unset variable becomes nullopt.
  return start_mode_from(value != nullptr ? std::optional<std::string_view>(value) : std::nullopt);
}

}  // namespace kestu
