/*
 * Checks how JsonFields reads typed values from a parsed JSON object: a read yields the value or
 * an error text, compared here word for word.
 */
#include <gtest/gtest.h>

#include "commands/custom_figures/record_fields.h"

namespace kestu::commands {
namespace {

TEST(RecordFields, TypedReads) {
  const auto value = nlohmann::json::parse(R"({"n": 5, "neg": -1, "big": 5000000000,
      "s": "x", "list": ["a", 1], "nul": null})");
  auto fields = JsonFields::of(value, "Thing");
  ASSERT_TRUE(fields.has_value());
  EXPECT_EQ(fields->u64("n").value(), 5u);
  EXPECT_EQ(fields->u64("neg").error(), "invalid value: integer `-1`, expected u64 at `neg`");
  // The largest u32 is 4294967295, so 5000000000 has to be refused; cut to 32 bits it would pass
  // as 705032704.
  EXPECT_EQ(fields->u32("big").error(),
            "invalid value: integer `5000000000`, expected u32 at `big`");
  EXPECT_EQ(fields->text("n").error(), "invalid type: integer `5`, expected a string at `n`");
  EXPECT_EQ(fields->text("missing").error(), "missing field `missing`");
  // An explicit null reads as no text, not as a type error.
  EXPECT_EQ(fields->optional_text("nul").value(), std::nullopt);
  EXPECT_EQ(fields->text_list("list").error(),
            "invalid type: integer `1`, expected a string at `list`");
  EXPECT_EQ(JsonFields::of(nlohmann::json::array(), "Thing").error(),
            "invalid type: sequence, expected struct Thing");
}

}  // namespace
}  // namespace kestu::commands
