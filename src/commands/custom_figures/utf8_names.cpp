/*
 * Checks and repairs UTF-8 with ICU's macros. Well-formed text is copied as it is; other text is
 * decoded and encoded again.
 */
#include "commands/custom_figures/utf8_names.h"

#include <unicode/utf8.h>

#include <algorithm>
#include <climits>

namespace kestu::commands {

bool is_utf8(std::string_view bytes) {
  const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
  const auto length = static_cast<int32_t>(bytes.size());
  // The macros index with int32_t, so a longer text is refused before the loop uses the narrowed
  // length.
  if (bytes.size() > INT32_MAX) return false;
  int32_t i = 0;
  while (i < length) {
    UChar32 c;
    // Moves i past the sequence and makes c negative when it is ill-formed.
    U8_NEXT(data, i, length, c);
    if (c < 0) return false;
  }
  return true;
}

std::string lossy_utf8(std::string_view bytes) {
  if (is_utf8(bytes)) return std::string(bytes);
  // Decode with substitution, then encode again; ICU replaces each maximal ill-formed
  // subsequence with one U+FFFD.
  std::string out;
  // U+FFFD takes three bytes, so the text can grow: 'a', FF, 'b' goes from 3 bytes to 5.
  out.reserve(bytes.size() + 8);
  const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
  const auto length = static_cast<int32_t>(std::min<size_t>(bytes.size(), INT32_MAX));
  int32_t i = 0;
  while (i < length) {
    UChar32 c;
    U8_NEXT_OR_FFFD(data, i, length, c);
    char encoded[U8_MAX_LENGTH];
    int32_t n = 0;
    U8_APPEND_UNSAFE(encoded, n, c);
    out.append(encoded, static_cast<size_t>(n));
  }
  return out;
}

}  // namespace kestu::commands
