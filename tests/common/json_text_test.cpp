#include "common/json_text.h"

#include <gtest/gtest.h>

namespace {

using nlohmann::json;

TEST(JsonText, CompactSortedRawUtf8) {
  const json value = json::parse(R"({"b":1,"a":{"d":[1,2.5,null],"c":"预设一"}})");
  EXPECT_EQ(kestu::to_compact_json(value), R"({"a":{"c":"预设一","d":[1,2.5,null]},"b":1})");
  EXPECT_EQ(kestu::to_compact_json(json("bad\xFF")), "\"bad\xEF\xBF\xBD\"");
}

TEST(JsonText, ParseReportsFaultsAsText) {
  auto empty = kestu::parse_json("");
  ASSERT_FALSE(empty);
  EXPECT_TRUE(empty.error().starts_with("parse error at line 1, column 1")) << empty.error();

  EXPECT_FALSE(kestu::parse_json("{} x"));
  EXPECT_EQ(kestu::parse_json(" [1,2] \n").value(), json::array({1, 2}));
  // The description quotes the bytes last read; it stays valid text.
  auto quoted = kestu::parse_json("[1, \xc5]");
  ASSERT_FALSE(quoted);
  EXPECT_EQ(quoted.error().find('\xc5'), std::string::npos) << quoted.error();
}

TEST(JsonText, DuplicateKeysRefusedOnlyWhenAsked) {
  const std::string text = R"({"a":{"x":1},"b":[{"x":1},{"x":2}],"name":"p","name":"q"})";
  EXPECT_EQ(kestu::parse_json(text).value()["name"], "q");
  auto refused = kestu::parse_json(text, {.refuse_duplicate_keys = true});
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error(), "duplicate key `name`");
  // Equal keys in sibling or nested objects are no duplicates.
  EXPECT_TRUE(kestu::parse_json(R"({"a":{"a":{"a":1}},"b":[{"a":1},{"a":1}]})",
                                {.refuse_duplicate_keys = true}));
}

TEST(JsonText, DeepNestingRefused) {
  const std::string deep = std::string(100000, '[') + std::string(100000, ']');
  auto refused = kestu::parse_json(deep);
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error(), "recursion limit exceeded");
  const std::string ok = std::string(128, '[') + std::string(128, ']');
  EXPECT_TRUE(kestu::parse_json(ok));
}

}  // namespace
