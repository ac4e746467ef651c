/*
 * Pins down the results and exact error texts of the bounded JSON parser, the typed field reader
 * and the UTF-8 helpers. Failures come back as values, so a test asserts that a result holds an
 * error before reading it where the parser is concerned. The groups share no state and can run in
 * any order.
 */
#include <gtest/gtest.h>

#include "commands/custom_figures/bounded_json.h"
#include "commands/custom_figures/record_fields.h"
#include "commands/custom_figures/utf8_names.h"

namespace kestu::commands {
namespace {

TEST(BoundedJson, RepeatedKeysAreRefusedOrKeptLastAsAsked) {
  const std::string text = R"({"a": 1, "b": {"c": 2, "c": 3}})";
  auto refused = parse_bounded_json(text);
  ASSERT_FALSE(refused.has_value());
  EXPECT_EQ(refused.error(), "duplicate key `c`");
  auto kept = parse_bounded_json(text, {.duplicate_keys = DuplicateKeys::keep_last});
  ASSERT_TRUE(kept.has_value());
  // The later of the two values for `c` wins, at depth two as well as at the top.
  EXPECT_EQ((*kept)["b"]["c"], 3);
  // The same key in sibling objects is no repetition.
  EXPECT_TRUE(parse_bounded_json(R"([{"a":1},{"a":2}])").has_value());
}

TEST(BoundedJson, NestingIsBounded) {
  // Only containers count as levels: three arrays around a number pass a limit of 3, and a fourth
  // is refused.
  EXPECT_TRUE(parse_bounded_json("[[[1]]]", {.max_depth = 3}).has_value());
  auto deep = parse_bounded_json("[[[[1]]]]", {.max_depth = 3});
  ASSERT_FALSE(deep.has_value());
  EXPECT_EQ(deep.error(), "JSON nesting is deeper than 3 levels");
  EXPECT_FALSE(parse_bounded_json(std::string(1'000'000, '{')).has_value());
}

TEST(BoundedJson, SyntaxErrorsReadAsProse) {
  auto bad = parse_bounded_json("{\"a\": tru}");
  ASSERT_FALSE(bad.has_value());
  // Searching backwards from position 0 can match only at the start, so this is a prefix test that
  // leaves the column number open.
  EXPECT_EQ(bad.error().rfind("parse error at line 1, column", 0), 0u) << bad.error();
  EXPECT_FALSE(parse_bounded_json("1 2").has_value());
  EXPECT_FALSE(parse_bounded_json("\"\xff\"").has_value());
  // The description quotes what was read; it stays valid text.
  auto quoted = parse_bounded_json("[1, \xc5]");
  // 0xC5 opens a two-byte sequence that `]` cannot complete, so quoting the input unchanged would
  // make the error ill-formed too.
  ASSERT_FALSE(quoted.has_value());
  EXPECT_TRUE(is_utf8(quoted.error())) << quoted.error();
}

TEST(RecordFields, TypedReads) {
  const auto value = nlohmann::json::parse(R"({"n": 5, "neg": -1, "big": 5000000000,
      "s": "x", "list": ["a", 1], "nul": null})");
  auto fields = JsonFields::of(value, "Thing");
  ASSERT_TRUE(fields.has_value());
  EXPECT_EQ(fields->u64("n").value(), 5u);
  EXPECT_EQ(fields->u64("neg").error(), "invalid value: integer `-1`, expected u64 at `neg`");
  // 5000000000 is above the u32 maximum of 4294967295, so the number is refused, not wrapped.
  EXPECT_EQ(fields->u32("big").error(),
            "invalid value: integer `5000000000`, expected u32 at `big`");
  EXPECT_EQ(fields->text("n").error(), "invalid type: integer `5`, expected a string at `n`");
  EXPECT_EQ(fields->text("missing").error(), "missing field `missing`");
  EXPECT_EQ(fields->optional_text("nul").value(), std::nullopt);
  // One wrong element fails the whole list, and the error names the field, not the index.
  EXPECT_EQ(fields->text_list("list").error(),
            "invalid type: integer `1`, expected a string at `list`");
  EXPECT_EQ(JsonFields::of(nlohmann::json::array(), "Thing").error(),
            "invalid type: sequence, expected struct Thing");
}

TEST(Utf8Names, ValidityAndReplacement) {
  EXPECT_TRUE(is_utf8("plain 中文"));
  EXPECT_FALSE(is_utf8("bad\xff"));
  EXPECT_FALSE(is_utf8("\xed\xa0\x80"));  // an encoded surrogate
  // The single bad byte becomes U+FFFD, three bytes in UTF-8. The `z` also ends the hex escape,
  // which a letter from a to f would extend.
  EXPECT_EQ(lossy_utf8("a\xffz"), "a\xEF\xBF\xBDz");
  EXPECT_EQ(lossy_utf8("ok"), "ok");
}

}  // namespace
}  // namespace kestu::commands
