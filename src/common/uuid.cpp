/*
 * Reads UUIDs from text into 16 bytes, writes them back, and makes random ones. parse_uuid picks
 * the form by length and strips any wrapping, so parse_digits gets exactly 32 or 36 characters and
 * can index without bounds checks. new_uuid_v4 fills the bytes at random, stamps version and
 * variant, and hands them to format_uuid.
 */
#include "common/uuid.h"

#include <openssl/rand.h>

namespace kestu {

namespace {

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Reads 32 hexadecimal digits, skipping a hyphen exactly where the hyphenated form has one.
std::optional<UuidBytes> parse_digits(std::string_view text, bool hyphenated) {
  UuidBytes out{};
  size_t pos = 0;
  for (size_t i = 0; i < 16; ++i) {
    // `i` counts bytes, not characters: the hyphens stand at text positions 8, 13, 18 and 23.
    if (hyphenated && (i == 4 || i == 6 || i == 8 || i == 10)) {
      if (text[pos] != '-') return std::nullopt;
      ++pos;
    }
    const int high = hex_value(text[pos]);
    const int low = hex_value(text[pos + 1]);
    if (high < 0 || low < 0) return std::nullopt;
    out[i] = static_cast<uint8_t>(high << 4 | low);
    pos += 2;
  }
  return out;
}

}  // namespace

std::optional<UuidBytes> parse_uuid(std::string_view text) {
  switch (text.size()) {
    case 32:
      return parse_digits(text, false);
    case 36:
      return parse_digits(text, true);
    case 38:
      if (text.front() != '{' || text.back() != '}') return std::nullopt;
      return parse_digits(text.substr(1, 36), true);
    case 45:
      if (!text.starts_with("urn:uuid:")) return std::nullopt;
      // The prefix takes 9 of the 45 characters, leaving 36.
      return parse_digits(text.substr(9), true);
    default:
      return std::nullopt;
  }
}

std::string format_uuid(const UuidBytes& bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out;
  out.reserve(36);
  for (size_t i = 0; i < bytes.size(); ++i) {
    if (i == 4 || i == 6 || i == 8 || i == 10) out.push_back('-');
    out.push_back(kDigits[bytes[i] >> 4]);
    out.push_back(kDigits[bytes[i] & 0x0F]);
  }
  return out;
}

Result<std::string> new_uuid_v4() {
  UuidBytes bytes{};
  if (RAND_bytes(bytes.data(), static_cast<int>(bytes.size())) != 1) {
    return fail("The system random number generator failed");
  }
  // Only the high half changes: 0xAB becomes 0x4B, so the third group starts with 4.
  bytes[6] = static_cast<uint8_t>((bytes[6] & 0x0F) | 0x40);  // version 4
  // Only the top two bits change: 0xFF becomes 0xBF.
  bytes[8] = static_cast<uint8_t>((bytes[8] & 0x3F) | 0x80);  // RFC 4122 variant
  return format_uuid(bytes);
}

}  // namespace kestu
