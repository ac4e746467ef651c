/*
 * Holds the text forms of UUIDs and record timestamps to exact values. Generated ids go back
 * through the UUID text check, and a parsed id is formatted again, so the writing and reading
 * sides must agree.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <set>

#include "common/timestamp.h"
#include "common/uuid.h"

namespace {

TEST(Uuid, NewIdsAreVersionFourLowerCaseAndDistinct) {
  std::set<std::string> seen;
  for (int i = 0; i < 64; ++i) {
    const auto id = kestu::new_uuid_v4();
    ASSERT_TRUE(id.has_value());
    ASSERT_EQ(id->size(), 36u);
    EXPECT_EQ((*id)[14], '4');
    // Index 19 opens the fourth group, where the variant bits 10xx leave only the digits 8, 9, a
    // and b.
    EXPECT_NE(std::string_view("89ab").find((*id)[19]), std::string_view::npos) << *id;
    EXPECT_EQ(id->find_first_not_of("0123456789abcdef-"), std::string::npos) << *id;
    EXPECT_TRUE(kestu::is_uuid_text(*id));
    seen.insert(*id);
  }
  // The set drops repeats, so 64 entries mean that no id came twice.
  EXPECT_EQ(seen.size(), 64u);
}

TEST(Uuid, ParsesTheFourFormsAndRefusesNearMisses) {
  struct Case {
    const char* text;
    bool ok;
  };
  // Hex digits may be in either case, but the urn prefix only in lower case. Some refused texts
  // have the full 36 characters, such as the one with its first hyphen a place late, so length
  // alone does not decide.
  const Case cases[] = {
      {"0f8fad5bd9cb469fa16570867728950e", true},
      {"0F8FAD5B-D9CB-469F-A165-70867728950E", true},
      {"0f8fad5b-d9cb-469f-a165-70867728950e", true},
      {"{0f8fad5b-d9cb-469f-a165-70867728950e}", true},
      {"urn:uuid:0f8fad5b-d9cb-469f-a165-70867728950e", true},
      // version and variant bits are not examined
      {"00000000-0000-0000-0000-000000000000", true},
      {"URN:UUID:0f8fad5b-d9cb-469f-a165-70867728950e", false},
      {"{0f8fad5bd9cb469fa16570867728950e}", false},
      {"0f8fad5b-d9cb-469f-a165-70867728950", false},
      {"0f8fad5b-d9cb-469f-a165-70867728950e ", false},
      {"0f8fad5bd-9cb-469f-a165-70867728950e", false},
      {"0f8fad5b-d9cb-469f-a165-70867728950g", false},
      {"0f8fad5b-d9cb-469f-a165+70867728950e", false},
      {"(0f8fad5b-d9cb-469f-a165-70867728950e)", false},
      {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(kestu::is_uuid_text(c.text), c.ok) << c.text;
  EXPECT_EQ(kestu::format_uuid(*kestu::parse_uuid("{0F8FAD5B-D9CB-469F-A165-70867728950E}")),
            "0f8fad5b-d9cb-469f-a165-70867728950e");
}

TEST(Timestamp, TruncatesToMillisecondsInUtc) {
  using namespace std::chrono;
  const sys_days day = year{2024} / 5 / 6;
  // Rounding to the nearest millisecond would give .124, truncation gives .123.
  const auto time = day + 7h + 8min + 9s + 123999999ns;
  EXPECT_EQ(kestu::format_record_timestamp(time_point_cast<system_clock::duration>(time)),
            "2024-05-06T07:08:09.123Z");
  EXPECT_EQ(kestu::format_record_timestamp(system_clock::time_point{}), "1970-01-01T00:00:00.000Z");
  // before the epoch truncation still goes down in time
  EXPECT_EQ(kestu::format_record_timestamp(system_clock::time_point{} - 1ns),
            "1969-12-31T23:59:59.999Z");
  const auto now = kestu::now_timestamp();
  // The date takes 10 characters, T one, the time with milliseconds 12 and Z one.
  EXPECT_EQ(now.size(), 24u);
  EXPECT_EQ(now.back(), 'Z');
}

}  // namespace
