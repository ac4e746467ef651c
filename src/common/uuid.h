#pragma once
// UUIDs: fresh version-4 ids from the system's cryptographic random source, and a parser for
// the four standard text forms.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "common/result.h"

namespace kestu {

using UuidBytes = std::array<uint8_t, 16>;

// A random version-4 UUID in lower-case hyphenated form (36 characters). Fails only when the
// random source does.
Result<std::string> new_uuid_v4();

// Parses one of the four text forms, hexadecimal digits of either case:
//   32 digits; the hyphenated form 8-4-4-4-12; the hyphenated form in braces;
//   "urn:uuid:" (lower case) followed by the hyphenated form.
// Version and variant bits are not examined.
std::optional<UuidBytes> parse_uuid(std::string_view text);

inline bool is_uuid_text(std::string_view text) { return parse_uuid(text).has_value(); }

// Lower-case hyphenated form.
std::string format_uuid(const UuidBytes& bytes);

}  // namespace kestu
