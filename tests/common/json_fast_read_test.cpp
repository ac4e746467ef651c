#include "common/json_fast_read.h"

#include <gtest/gtest.h>

#include "common/json_text.h"
#include "support/json_read_cases.h"

namespace {

using kestu::testing::same_json;

std::string shown(const std::string& text) {
  return text.size() <= 80 ? text
                           : text.substr(0, 80) + "... (" + std::to_string(text.size()) + ")";
}

// Every case, read with every shape: the fast reader answers exactly the cases it should, and
// what it answers is the event reader's value, kind for kind; the combined read gives the event
// reader's value or its very fault description.
TEST(JsonFastRead, AgreesWithTheEventReader) {
  const auto shapes = kestu::testing::json_read_shapes();
  for (const auto& [text, fast_answers] : kestu::testing::json_read_cases()) {
    for (std::size_t s = 0; s < shapes.size(); ++s) {
      SCOPED_TRACE("shape " + std::to_string(s) + ": " + shown(text));
      const auto events = kestu::parse_json_pruned_by_events(text, shapes[s]);
      const auto fast = kestu::parse_json_pruned_fast(text, shapes[s], 128);
      EXPECT_EQ(fast.has_value(), fast_answers);
      if (fast) {
        ASSERT_TRUE(events) << events.error();
        EXPECT_TRUE(same_json(*fast, *events)) << fast->dump() << " / " << events->dump();
      }
      const auto combined = kestu::parse_json_pruned(text, shapes[s]);
      ASSERT_EQ(combined.has_value(), events.has_value());
      if (events) {
        EXPECT_TRUE(same_json(*combined, *events)) << combined->dump() << " / " << events->dump();
      } else {
        EXPECT_EQ(combined.error(), events.error());
      }
    }
  }
}

TEST(JsonFastRead, KeepsTheDepthLimitItIsGiven) {
  const auto shape = kestu::JsonShape::array(kestu::JsonShape::scalar());
  const std::string four = "[[[[1]]]]";
  EXPECT_TRUE(kestu::parse_json_pruned_fast(four, shape, 5));
  EXPECT_FALSE(kestu::parse_json_pruned_fast(four, shape, 4));  // right at the limit
  EXPECT_TRUE(kestu::parse_json_pruned(four, shape, 4));
  EXPECT_TRUE(kestu::parse_json_pruned_fast("[[[[]]]]", shape, 4));
  EXPECT_FALSE(kestu::parse_json_pruned_fast("[[[[]]]]", shape, 3));
  EXPECT_EQ(kestu::parse_json_pruned(four, shape, 3).error(), "recursion limit exceeded");
  EXPECT_EQ(kestu::parse_json_pruned("[]", shape, 0).error(), "recursion limit exceeded");
}

// Texts above the size bound go to the event reader, whose memory does not grow with the text.
TEST(JsonFastRead, LeavesLargeTextsToTheEventReader) {
  const auto shape = kestu::JsonShape::object({{"n", kestu::JsonShape::array()}});
  const auto text = [](std::size_t size) {
    const std::string head = R"({"n":[0,0,0],"pad":")";
    return head + std::string(size - head.size() - 2, 'x') + "\"}";
  };
  const auto fits = kestu::parse_json_pruned_fast(text(kestu::kJsonFastReadMaxBytes), shape, 128);
  ASSERT_TRUE(fits);
  EXPECT_EQ((*fits)["n"].size(), 3u);
  const std::string above = text(kestu::kJsonFastReadMaxBytes + 1);
  EXPECT_FALSE(kestu::parse_json_pruned_fast(above, shape, 128));
  EXPECT_EQ(kestu::parse_json_pruned(above, shape).value()["n"].size(), 3u);
}

}  // namespace
