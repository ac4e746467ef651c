#include "common/json_text.h"

#include <gmock/gmock.h>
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

// A zero byte is a byte like any other: the reader does not end its text there. Outside a
// string it is refused as no JSON; a byte-order mark is skipped unless the reader is asked to
// refuse it, and the pruned read always refuses it. Both readers alike, with one description.
TEST(JsonText, ZeroBytesAndByteOrderMarks) {
  using kestu::JsonShape;
  const JsonShape shape = JsonShape::object({{"a", JsonShape::scalar()}});
  const std::string after_value =
      "parse error at line 1, column 3: syntax error while parsing "
      "value - invalid literal; last read: '{}<U+0000>'; expected end "
      "of input";
  struct Case {
    std::string text;
    bool accepted;        // by parse_json as it is by default
    std::string refusal;  // the description, when it is fixed here
  };
  const std::vector<Case> cases = {
      {std::string("{}\0", 3), false, after_value},
      {std::string("{}\0garbage", 10), false, after_value},
      {std::string("{}\0 this is not JSON", 20), false, after_value},
      {std::string("{} \0\0", 5), false, ""},
      {std::string("\0{}", 3), false, ""},
      {std::string("{\"a\":1\0}", 8), false, ""},
      {std::string("{\"a\":[1,\0 2]}", 12), false, ""},
      {std::string("{\"a\":1}\n\0\n", 9), false, ""},
      // Inside a string it stays the control character that must be escaped.
      {std::string("{\"a\":\"x\0y\"}", 11), false, ""},
      {"{\"a\":\"\\u0000\"}", true, ""},
      {"\xEF\xBB\xBF{\"a\":1}", true, ""},
      {" \xEF\xBB\xBF{\"a\":1}", false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.text));
    const auto full = kestu::parse_json(c.text);
    EXPECT_EQ(full.has_value(), c.accepted);
    if (!c.refusal.empty() && !full) {
      EXPECT_EQ(full.error(), c.refusal);
    }
    const bool bom = c.text.starts_with(kestu::kByteOrderMark);
    const auto strict = kestu::parse_json(c.text, {.refuse_byte_order_mark = true});
    const auto pruned = kestu::parse_json_pruned(c.text, shape);
    EXPECT_EQ(strict.has_value(), c.accepted && !bom);
    EXPECT_EQ(pruned.has_value(), c.accepted && !bom);
    if (!strict) {
      EXPECT_EQ(strict.error(), bom ? std::string(kestu::kByteOrderMarkFault) : full.error());
      ASSERT_FALSE(pruned);
      EXPECT_EQ(pruned.error(), strict.error());
    }
  }
  EXPECT_THAT(kestu::parse_json(std::string("{\"a\":\"x\0\"}", 10)).error(),
              ::testing::HasSubstr("control character U+0000 (NUL) must be escaped"));
}

// A description quotes a few dozen characters of the text around the fault, however long the
// token it stands in; the place it names is the place in the whole text. The pruned read, which
// hands the reader only the ends of long strings, describes a fault as the full read does.
TEST(JsonText, DescriptionsQuoteAShortPieceOfTheText) {
  using kestu::JsonShape;
  const JsonShape shape = JsonShape::object({{"a", JsonShape::scalar()}});
  const std::string run(5000, 'x');
  const std::string wide = [] {
    std::string text;
    for (int i = 0; i < 1000; ++i) text += "\xE9\xA2\x84x";  // "预x"
    return text;
  }();
  struct Case {
    std::string text;
    std::string column;  // where the fault is
    std::string quote;   // what the description ends its quote with
  };
  const std::vector<Case> cases = {
      {"{\"a\":\"" + run + "\x01\"}", "column 5007", "xxx<U+0001>'"},
      {"{\"a\":\"" + run + "\"x}", "column 5008", "xxx\"x'"},
      {"{\"a\":\"" + run + "\\q\"}", "column 5008", "xxx\\q'"},
      {"{\"a\":\"" + run, "column 5007", "xxx'"},
      {"{\"b\":1,\n \"a\":[\"" + run + "\"]}x", "line 2, column 5011", "xxx\"]}x'"},
      {"{\"a\":\"" + run + "\xFF\"}", "column 5007", "xxx\xEF\xBF\xBD'"},
      {"{\"a\":\"" + wide + "\x02\"}", "column 4007", "\xE9\xA2\x84x<U+0002>'"},
      {"{\"a\":" + std::string(3000, '1') + ".e}", "column 3007", "111.e'"},
      {"{\"a\":[1e" + std::string(3000, '9') + "]}", "", "999'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.substr(0, 12) + "... " + c.column);
    const auto full = kestu::parse_json(c.text);
    const auto pruned = kestu::parse_json_pruned(c.text, shape);
    ASSERT_FALSE(full);
    ASSERT_FALSE(pruned);
    EXPECT_EQ(pruned.error(), full.error());
    EXPECT_LT(full.error().size(), 240u) << full.error();
    EXPECT_THAT(full.error(), ::testing::HasSubstr(c.column));
    EXPECT_THAT(full.error(), ::testing::HasSubstr("\u2026")) << full.error();
    EXPECT_THAT(full.error(), ::testing::HasSubstr(c.quote)) << full.error();
  }
  // Keys and texts the record readers quote.
  const std::string key = "{\"" + run + "\":1,\"" + run + "\":2}";
  const auto repeated = kestu::parse_json(key, {.refuse_duplicate_keys = true});
  ASSERT_FALSE(repeated);
  EXPECT_EQ(repeated.error(), "duplicate key `" + run.substr(0, 40) + "\u2026`");
  // A long string read whole is reported whole, as are the faults of a short token.
  const std::string long_value = "{\"a\":\"" + run + "\u00e9" + run + "\"}";
  EXPECT_EQ(kestu::parse_json_pruned(long_value, shape).value(), kestu::parse_json(long_value));
  EXPECT_EQ(kestu::parse_json("[tru]").error(),
            "parse error at line 1, column 5: syntax error while parsing value - invalid literal; "
            "last read: '[tru]'");
}

}  // namespace
