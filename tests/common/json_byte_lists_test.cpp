/*
 * Checks the reader that stores lists of byte-sized integers as binary values while parsing. The
 * tests cover which lists are packed, that expanding them again gives what nlohmann's own parser
 * builds, which texts are refused, and a list of several million items. expand_all makes the two
 * readers comparable, since a binary value never equals an array.
 */
#include "common/json_byte_lists.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using nlohmann::json;

// Every binary value at any depth back as its list: the value the plain DOM reader builds.
json expand_all(json value) {
  // Undoes packing at this level first, then goes into the items, so that packed lists inside
  // objects and arrays are reached too.
  value = kestu::expand_byte_list(std::move(value));
  if (value.is_structured()) {
    for (auto& item : value) item = expand_all(item);
  }
  return value;
}

// Only "data" qualifies. 256 does not fit a byte, -1 is negative, 1.0 is a float, an empty list
// stays an array, and "deep" lies one object further down.
TEST(JsonByteLists, PacksOnlyByteListsOfTheArgumentsObject) {
  const auto message = kestu::parse_json_with_byte_lists(
      R"({"cmd":"save","args":{"data":[0,1,255],"wide":[1,256],"neg":[-1],"float":[1.0],)"
      R"("mixed":[1,"x",2,[3],{"a":4}],"empty":[],"nested":{"deep":[1,2]}},"top":[[1,2]]})");
  ASSERT_TRUE(message.has_value()) << message.error();
  const json& args = (*message)["args"];
  ASSERT_TRUE(args["data"].is_binary());
  EXPECT_EQ(static_cast<const std::vector<uint8_t>&>(args["data"].get_binary()),
            (std::vector<uint8_t>{0, 1, 255}));
  EXPECT_EQ(args["wide"], json::parse("[1,256]"));
  EXPECT_EQ(args["neg"], json::parse("[-1]"));
  EXPECT_EQ(args["float"], json::parse("[1.0]"));
  EXPECT_EQ(args["mixed"], json::parse(R"([1,"x",2,[3],{"a":4}])"));
  EXPECT_EQ(args["empty"], json::array());
  EXPECT_EQ(args["nested"]["deep"], json::parse("[1,2]"));
  EXPECT_EQ((*message)["top"], json::parse("[[1,2]]"));  // a list inside a list stays a list
}

TEST(JsonByteLists, ReadsEverythingElseAsThePlainReaderDoes) {
  // The repeated key "a" checks that a later value replaces an object already read, and the two
  // integers are the limits of uint64_t and int64_t.
  const char* texts[] = {
      "null",
      "[1,2,3]",
      R"({"a":{"b":[1,2]},"a":1})",
      R"({"x":{"y":[7,8,"z"],"w":[9,10]}})",
      R"( {"args":{"settings":{"list":[1,2]},"k":[3,4]} } )",
      R"("\u00e9\ud83d\ude00")",
      "-0.0",
      "18446744073709551615",
      "-9223372036854775808",
  };
  for (const char* text : texts) {
    const auto read = kestu::parse_json_with_byte_lists(text);
    ASSERT_TRUE(read.has_value()) << text << ": " << read.error();
    EXPECT_EQ(expand_all(*read), json::parse(text)) << text;
  }
}

TEST(JsonByteLists, RefusesBadTextAndDeepNesting) {
  // 1e400 is well-formed but too large for a double. The messages must also come without the
  // library's exception prefix.
  for (const char* text : {"", "{", "[1,2", R"({"a":1} x)", "1e400", "[01]"}) {
    const auto read = kestu::parse_json_with_byte_lists(text);
    ASSERT_FALSE(read.has_value()) << text;
    EXPECT_FALSE(read.error().starts_with("[json.exception")) << read.error();
  }
  const auto nested = [](int depth) { return std::string(depth, '[') + std::string(depth, ']'); };
  // 128 levels are accepted and 129 refused. The 100000 unclosed brackets must report the depth,
  // not the missing end, so the limit has to act during reading.
  EXPECT_TRUE(kestu::parse_json_with_byte_lists(nested(128)).has_value());
  EXPECT_EQ(kestu::parse_json_with_byte_lists(nested(129)).error(), "recursion limit exceeded");
  EXPECT_EQ(kestu::parse_json_with_byte_lists(std::string(100000, '[')).error(),
            "recursion limit exceeded");
}

TEST(JsonByteLists, AFiveMebibyteThumbnailBecomesOneByteVector) {
  constexpr size_t kBytes = 5 * 1024 * 1024;
  std::string text = R"({"cmd":"save_custom_figure_thumbnail","args":{"id":"x","data":[)";
  // Four bytes an item is the most needed: up to three digits and a comma.
  text.reserve(text.size() + kBytes * 4);
  for (size_t i = 0; i < kBytes; ++i) {
    if (i != 0) text += ',';
    text += std::to_string(i % 256);
  }
  text += "]}}";
  const auto message = kestu::parse_json_with_byte_lists(text);
  ASSERT_TRUE(message.has_value());
  const auto& data = (*message)["args"]["data"];
  ASSERT_TRUE(data.is_binary());
  ASSERT_EQ(data.get_binary().size(), kBytes);
  // The values cycle through 0 to 255, so the last one, at index 5242879, is 255.
  EXPECT_EQ(data.get_binary()[kBytes - 1], (kBytes - 1) % 256);
}

}  // namespace
