/*
 * Checks the rules for a figure's name, description and display configuration, with the exact
 * error texts. Text goes through two separate calls: one judges the raw value, the other returns
 * the trimmed form, and the table holds both to the same idea of white space. The configuration is
 * measured by the size of its JSON dump. The last test calls the combined check with several bad
 * fields at once to fix which error is reported first.
 */
#include "commands/custom_figures/metadata_checks.h"

#include <gtest/gtest.h>

namespace {

using kestu::commands::trim_text_field;
using kestu::commands::validate_display_config;
using kestu::commands::validate_text_field;

// The count is of whole pieces, not bytes: 80 times a three-byte character gives 80 characters in
// 240 bytes.
std::string repeat(std::string_view piece, size_t count) {
  std::string out;
  for (size_t i = 0; i < count; ++i) out += piece;
  return out;
}

struct FieldCase {
  std::string value;
  bool is_name;       // else the description
  std::string error;  // empty: accepted
  // Compared only for accepted rows; refused rows leave it empty.
  std::string stored;
};

TEST(MetadataChecks, TextFieldTable) {
  const FieldCase cases[] = {
      {"   ", true, "Name is required", ""},
      {"", true, "Name is required", ""},
      {"   ", false, "", ""},
      {"  Moss Knight \n", true, "", "Moss Knight"},
      {repeat("汉", 80), true, "", repeat("汉", 80)},
      {repeat("汉", 81), true, "Name must be at most 80 characters", ""},
      {repeat("a", 81), true, "Name must be at most 80 characters", ""},
      {" " + repeat("a", 80) + " ", true, "", repeat("a", 80)},
      {repeat("x", 1000), false, "", repeat("x", 1000)},
      {repeat("x", 1001), false, "Description must be at most 1000 characters", ""},
      {"line one\nline two", false, "", "line one\nline two"},
      {"tab\tinside", false, "Description contains unsupported control characters", ""},
      {"carriage\rreturn", true, "Name contains unsupported control characters", ""},
      {"ends well\r\n", false, "", "ends well"},
      {"\tpadded\t", true, "", "padded"},
      {"del\x7finside", true, "Name contains unsupported control characters", ""},
      {std::string("nul\0inside", 10), true, "Name contains unsupported control characters", ""},
      // U+0085 is white space at the ends and a refused control character inside
      {"\u0085next\u0085", true, "", "next"},
      {"a\u0085b", true, "Name contains unsupported control characters", ""},
      // U+00A0 and U+3000 are white space; U+200B (zero width space) is not
      {"\u00a0\u3000Knight\u3000", true, "", "Knight"},
      {"\u200bKnight", true, "", "\u200bKnight"},
      {"\u200b", true, "", "\u200b"},
      // the length is judged before the control characters
      {repeat("a", 80) + "\tb", true, "Name must be at most 80 characters", ""},
  };
  for (const auto& c : cases) {
    const auto label = c.is_name ? "Name" : "Description";
    const size_t max = c.is_name ? 80 : 1000;
    // The last argument makes the field required, which is why three spaces fail as a name and
    // pass as a description. The limit applies to the trimmed text: 80 letters with a space on
    // each side are 82 characters and still pass.
    const auto result = validate_text_field(c.value, label, max, c.is_name);
    if (c.error.empty()) {
      // The streamed error is evaluated only when the expectation fails, which is when there is an
      // error to read.
      EXPECT_TRUE(result.has_value()) << c.value << ": " << result.error();
      EXPECT_EQ(trim_text_field(c.value), c.stored);
    } else {
      // This has to be an assertion that stops the test, because the next line reads an error that
      // an accepted value does not have.
      ASSERT_FALSE(result.has_value()) << c.value;
      EXPECT_EQ(result.error(), c.error) << c.value;
    }
  }
}

TEST(MetadataChecks, IllFormedTextCountsAsOrdinaryCharacters) {
  EXPECT_EQ(trim_text_field(" \xff\xfe "), "\xff\xfe");
  // Each ill-formed byte counts as one character, so 80 of them just fit and 81 do not.
  EXPECT_TRUE(validate_text_field(repeat("\xff", 80), "Name", 80, true).has_value());
  EXPECT_FALSE(validate_text_field(repeat("\xff", 81), "Name", 80, true).has_value());
}

// {"a":"<text>","n":12345}: 18 bytes around the text, strings and integers only.
nlohmann::json config_with(std::string text) { return {{"n", 12345}, {"a", std::move(text)}}; }

TEST(MetadataChecks, DisplayConfigurationMustBeASmallObject) {
  // Each text is valid JSON of another type; the fourth is a string that merely contains braces.
  for (const char* text : {"[]", "null", "1", "\"{}\"", "[{}]"}) {
    const auto result = validate_display_config(nlohmann::json::parse(text));
    ASSERT_FALSE(result.has_value()) << text;
    EXPECT_EQ(result.error(), "Display configuration must be a JSON object");
  }
  EXPECT_TRUE(validate_display_config(nlohmann::json::object()).has_value());

  const auto at_limit = config_with(repeat("x", 16384 - 18));
  // Confirms the 18 bytes of overhead, so that a change to the helper fails here and does not
  // quietly move the boundary: 16366 + 18 = 16384.
  ASSERT_EQ(at_limit.dump().size(), 16384u);
  EXPECT_TRUE(validate_display_config(at_limit).has_value());
  const auto over = config_with(repeat("x", 16385 - 18));
  ASSERT_EQ(over.dump().size(), 16385u);
  EXPECT_EQ(validate_display_config(over).error(), "Display configuration is too large");

  // bytes, not characters: 3-byte characters are written as they are, not escaped
  const auto wide = config_with(repeat("汉", 5455) + "x");
  // 5455 characters of 3 bytes plus one `x` make 16366 bytes, and 18 more reach the limit exactly.
  // With 5456 characters the dump is 16368 + 18 = 16386 bytes, two over.
  ASSERT_EQ(wide.dump().size(), 16384u);
  EXPECT_TRUE(validate_display_config(wide).has_value());
  EXPECT_FALSE(validate_display_config(config_with(repeat("汉", 5456))).has_value());
}

TEST(MetadataChecks, ChecksRunInTheirFixedOrder) {
  // The same bad configuration goes into all three calls, and each call repairs one more field
  // ahead of it, so the reported error moves from name to description to configuration.
  const auto bad = nlohmann::json::array();
  EXPECT_EQ(kestu::commands::validate_figure_metadata(" ", "\t\tx\ty", bad).error(),
            "Name is required");
  EXPECT_EQ(kestu::commands::validate_figure_metadata("n", "x\ty", bad).error(),
            "Description contains unsupported control characters");
  EXPECT_EQ(kestu::commands::validate_figure_metadata("n", "", bad).error(),
            "Display configuration must be a JSON object");
}

}  // namespace
