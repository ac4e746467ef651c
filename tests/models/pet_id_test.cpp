#include "commands/models/pet_id.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using kestu::commands::kInvalidPetIdFormat;
using kestu::commands::kInvalidPetIdLength;
using kestu::commands::validate_pet_id;

std::string repeat(const std::string& piece, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += piece;
  return out;
}

TEST(ValidatePetId, Table) {
  struct Case {
    std::string id;
    std::string_view error;  // empty: passes
  };
  const std::string han = "\xE5\xB1\x95";  // 展, three bytes
  const Case cases[] = {
      {"kestu1", ""},
      {"zibbo-base-01", ""},
      {"user-3f2a_B", ""},
      {repeat("a", 64), ""},
      {repeat("a", 65), kInvalidPetIdLength},
      {"", kInvalidPetIdLength},
      {repeat(han, 21), ""},                   // 63 bytes
      {repeat(han, 22), kInvalidPetIdLength},  // 66 bytes, though only 22 characters
      {"caf\xC3\xA9", ""},                     // é
      {"\xD9\xA3", ""},                        // ARABIC-INDIC DIGIT THREE (Nd)
      {"\xE2\x85\xAB", ""},                    // ROMAN NUMERAL TWELVE (Nl)
      {"\xC2\xBD", ""},                        // VULGAR FRACTION ONE HALF (No)
      {"\xE0\xA4\x95\xE0\xA4\xBE", ""},        // DEVANAGARI KA + vowel sign AA (Alphabetic)
      {"\xE0\xA4\x95\xE0\xA5\x8D", kInvalidPetIdFormat},  // KA + VIRAMA (not Alphabetic)
      {"a.b", kInvalidPetIdFormat},
      {"../x", kInvalidPetIdFormat},
      {"a/b", kInvalidPetIdFormat},
      {"a\\b", kInvalidPetIdFormat},
      {"a b", kInvalidPetIdFormat},
      {".hidden", kInvalidPetIdFormat},
      {"a+b", kInvalidPetIdFormat},
      {std::string("a\0b", 3), kInvalidPetIdFormat},
      {"\xF0\x9F\x90\x99", kInvalidPetIdFormat},  // 🐙
      {"\xEF\xBC\x8E", kInvalidPetIdFormat},      // FULLWIDTH FULL STOP
      {"a\xFF", kInvalidPetIdFormat},             // not UTF-8
  };
  for (const auto& c : cases) {
    const auto result = validate_pet_id(c.id);
    if (c.error.empty()) {
      EXPECT_TRUE(result) << c.id << ": " << result.error();
    } else {
      ASSERT_FALSE(result) << c.id;
      EXPECT_EQ(result.error(), c.error) << c.id;
    }
  }
}

}  // namespace
