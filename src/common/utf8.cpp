/*
 * Checks, repairs and trims UTF-8 text. One decoder step, sequence_length, judges the sequence at
 * the front of non-empty text; the validity check stops at the first bad one, while the lossy
 * conversion replaces it and goes on. Trimming works separately, matching a fixed set of white
 * space at either end.
 */
#include "common/utf8.h"

#include <cstdint>

namespace kestu {

namespace {

// Length of the well-formed sequence at the start of `bytes`, or 0 with `consumed` set to the
// length of its maximal ill-formed prefix (at least 1), as Unicode's "maximal subpart" rule has it.
size_t sequence_length(std::string_view bytes, size_t& consumed) {
  const auto byte = [&](size_t i) { return static_cast<uint8_t>(bytes[i]); };
  const uint8_t lead = byte(0);
  consumed = 1;
  if (lead < 0x80) return 1;
  size_t length = 0;
  // These bounds hold for the second byte only, and some leads narrow them: E0 80 is refused
  // because A0 is the least allowed after E0, which shuts out overlong forms.
  uint8_t low = 0x80;
  uint8_t high = 0xBF;
  // C0 and C1 could only start overlong forms, so they end in the 0 below, as do stray
  // continuation bytes and F5 and above.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;  // no surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;  // nothing above U+10FFFF
  } else {
    return 0;
  }
  for (size_t i = 1; i < length; ++i) {
    // A sequence cut off by the end of the text is ill-formed; `consumed` keeps the bytes accepted
    // so far.
    if (i >= bytes.size()) return 0;
    const uint8_t b = byte(i);
    const bool ok = i == 1 ? (b >= low && b <= high) : (b >= 0x80 && b <= 0xBF);
    if (!ok) return 0;
    consumed = i + 1;
  }
  return length;
}

}  // namespace

bool is_valid_utf8(std::string_view bytes) {
  size_t consumed = 0;
  while (!bytes.empty()) {
    const size_t length = sequence_length(bytes, consumed);
    if (length == 0) return false;
    bytes.remove_prefix(length);
  }
  return true;
}

std::string utf8_lossy(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  size_t consumed = 0;
  while (!bytes.empty()) {
    const size_t length = sequence_length(bytes, consumed);
    if (length == 0) {
      out += "\xEF\xBF\xBD";
      // Drops the whole bad prefix at once: E2 82 41 gives one U+FFFD, then "A".
      bytes.remove_prefix(consumed);
    } else {
      out.append(bytes.substr(0, length));
      bytes.remove_prefix(length);
    }
  }
  return out;
}

namespace {

// Byte length of the White_Space character starting `text`, or 0.
size_t white_space_at_start(std::string_view text) {
  static constexpr std::string_view kMultiByte[] = {
      "\u0085", "\u00A0", "\u1680", "\u2000", "\u2001", "\u2002", "\u2003",
      "\u2004", "\u2005", "\u2006", "\u2007", "\u2008", "\u2009", "\u200A",
      "\u2028", "\u2029", "\u202F", "\u205F", "\u3000"};
  if (text.empty()) return 0;
  const char c = text.front();
  if (c == ' ' || (c >= '\t' && c <= '\r')) return 1;
  for (const auto space : kMultiByte) {
    if (text.starts_with(space)) return space.size();
  }
  return 0;
}

size_t white_space_at_end(std::string_view text) {
  for (size_t length = 1; length <= 3 && length <= text.size(); ++length) {
    const auto tail = text.substr(text.size() - length);
    // The match must fill the tail, or a space followed by other text would count as trailing.
    if (white_space_at_start(tail) == length) return length;
  }
  return 0;
}

}  // namespace

std::string_view trim_white_space(std::string_view text) {
  while (const size_t n = white_space_at_start(text)) text.remove_prefix(n);
  while (const size_t n = white_space_at_end(text)) text.remove_suffix(n);
  return text;
}

std::string path_text(const std::filesystem::path& path) { return utf8_lossy(path.native()); }

}  // namespace kestu
