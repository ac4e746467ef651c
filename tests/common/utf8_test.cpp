#include "common/utf8.h"

#include <gtest/gtest.h>

namespace {

TEST(Utf8, ValidityAndLossyReplacement) {
  struct Case {
    std::string bytes;
    bool valid;
    std::string lossy;
  };
  const std::string fffd = "\xEF\xBF\xBD";
  const Case cases[] = {
      {"", true, ""},
      {"plain", true, "plain"},
      {"\xE5\xB1\x95\xE6\x9F\x9C", true, "\xE5\xB1\x95\xE6\x9F\x9C"},  // 展柜
      {"\xF0\x9F\x8F\xAE", true, "\xF0\x9F\x8F\xAE"},                  // 🏮
      {"a\xFFz", false, "a" + fffd + "z"},
      {"\xC0\xAF", false, fffd + fffd},             // overlong form: each byte on its own
      {"\xED\xA0\x80", false, fffd + fffd + fffd},  // a surrogate
      {"\xE5\xB1", false, fffd},                    // cut short: one replacement
      {"\xE5\xB1x", false, fffd + "x"},
      {"\xF4\x90\x80\x80", false, fffd + fffd + fffd + fffd},  // above U+10FFFF
  };
  for (const auto& c : cases) {
    EXPECT_EQ(kestu::is_valid_utf8(c.bytes), c.valid) << c.bytes;
    EXPECT_EQ(kestu::utf8_lossy(c.bytes), c.lossy) << c.bytes;
  }
}

}  // namespace

namespace {

TEST(Utf8, TrimsUnicodeWhiteSpace) {
  EXPECT_EQ(kestu::trim_white_space("1.0\n"), "1.0");
  EXPECT_EQ(kestu::trim_white_space(" \t\r\n\v\f"), "");
  EXPECT_EQ(kestu::trim_white_space("\u3000\u00A0v2 beta\u2029\u0085"), "v2 beta");
  // A character that merely ends in a white-space byte is kept.
  EXPECT_EQ(kestu::trim_white_space("\u4E20"), "\u4E20");
  EXPECT_EQ(kestu::trim_white_space("\u200Bx"), "\u200Bx");  // ZERO WIDTH SPACE is no White_Space
}

}  // namespace
