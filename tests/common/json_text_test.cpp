#include "common/json_text.h"

#include <gtest/gtest.h>

#include "common/json_pruned_read.h"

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

TEST(JsonText, PrunedReadBuildsOnlyTheShape) {
  using kestu::JsonShape;
  const JsonShape shape = JsonShape::object({
      {"keep", JsonShape::scalar()},
      {"list", JsonShape::array(JsonShape::object({{"n", JsonShape::scalar()}}))},
      {"counted", JsonShape::array()},
  });
  // Unnamed members vanish, counted items become null, a value of another kind than its
  // shape becomes null, and the last of repeated keys wins as in the full read.
  const std::string text = R"({"drop":{"deep":[1,2]},"keep":[1],"keep":"x",)"
                           R"("list":[{"n":1,"m":2},3,{"n":{"a":1}},[{"n":1}]],)"
                           R"("counted":[{"a":1},[2],"s"],"list":{}})";
  EXPECT_EQ(kestu::parse_json_pruned(text, shape).value(),
            json::parse(R"({"keep":"x","list":null,"counted":[null,null,null]})"));
  EXPECT_EQ(kestu::parse_json_pruned(R"({"list":[{"n":1,"m":2},3,{"n":{"a":1}},[{"n":1}]]})", shape)
                .value(),
            json::parse(R"({"list":[{"n":1},3,{"n":null},null]})"));
  EXPECT_EQ(kestu::parse_json_pruned("[1,{}]", shape).value(), json());
  EXPECT_EQ(kestu::parse_json_pruned("7", shape).value(), json(7));

  // Faults are those of the full read, the depth of skipped values included.
  for (const std::string& bad :
       {std::string("{\"drop\":[1,}"), std::string("{\"drop\":\"\xc5\"}"), std::string(""),
        std::string("{} x"), "{\"drop\":" + std::string(200, '[') + std::string(200, ']') + "}"}) {
    const auto full = kestu::parse_json(bad);
    const auto pruned = kestu::parse_json_pruned(bad, shape);
    ASSERT_FALSE(full) << bad;
    ASSERT_FALSE(pruned) << bad;
    EXPECT_EQ(pruned.error(), full.error()) << bad;
  }
  const std::string limit = "{\"drop\":" + std::string(127, '[') + std::string(127, ']') + "}";
  EXPECT_TRUE(kestu::parse_json_pruned(limit, shape));
  EXPECT_FALSE(kestu::parse_json_pruned(
      "{\"drop\":" + std::string(128, '[') + std::string(128, ']') + "}", shape));
}

}  // namespace
