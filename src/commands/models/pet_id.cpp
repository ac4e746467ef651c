/*
 * Decides whether an id may name a folder, by walking its UTF-8 characters against a list of
 * allowed kinds.
 */
#include "commands/models/pet_id.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

namespace kestu::commands {

namespace {

bool letter_or_digit(UChar32 c) {
  if (c < 0x80) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
  }
  if (u_hasBinaryProperty(c, UCHAR_ALPHABETIC)) return true;
  const auto category = u_charType(c);
  // Admits numbers that are not alphabetic, such as a superscript two.
  return category == U_DECIMAL_DIGIT_NUMBER || category == U_LETTER_NUMBER ||
         category == U_OTHER_NUMBER;
}

}  // namespace

Status validate_pet_id(std::string_view pet_id) {
  // The limit counts bytes, not characters: 33 two-byte letters make 66 bytes and are refused. It
  // also keeps the cast to int32_t below in range.
  if (pet_id.empty() || pet_id.size() > 64) return fail(std::string(kInvalidPetIdLength));
  const auto* bytes = reinterpret_cast<const uint8_t*>(pet_id.data());
  const auto length = static_cast<int32_t>(pet_id.size());
  for (int32_t i = 0; i < length;) {
    UChar32 c = 0;
    // U8_NEXT advances i itself, which is why the loop header has no increment.
    U8_NEXT(bytes, i, length, c);  // c < 0 for an ill-formed sequence
    if (c < 0 || !(c == '-' || c == '_' || letter_or_digit(c))) {
      return fail(std::string(kInvalidPetIdFormat));
    }
  }
  return {};
}

}  // namespace kestu::commands
