#include "common/json_fast_read.h"

#include <gtest/gtest.h>

#include "common/json_pruned_read.h"
#include "support/json_read_cases.h"

namespace {

using kestu::testing::JsonReportLog;
using kestu::testing::same_json;

std::string shown(const std::string& text) {
  return text.size() <= 80 ? text
                           : text.substr(0, 80) + "... (" + std::to_string(text.size()) + ")";
}

// Every case, read with every shape: the fast reader answers exactly the cases it should, and
// what it reports is the event reader's reports, one for one; the combined read gives the event
// reader's value or its very fault description.
TEST(JsonFastRead, AgreesWithTheEventReader) {
  const auto shapes = kestu::testing::json_read_shapes();
  for (const auto& read_case : kestu::testing::json_read_cases()) {
    const std::string& text = read_case.text;
    for (std::size_t s = 0; s < shapes.size(); ++s) {
      SCOPED_TRACE("shape " + std::to_string(s) + ": " + shown(text));
      JsonReportLog event_log;
      JsonReportLog fast_log;
      const auto events = kestu::read_json_pruned_by_events(text, shapes[s], 128, event_log);
      const bool fast = kestu::read_json_pruned_fast(text, shapes[s], 128, fast_log);
      EXPECT_EQ(fast, read_case.fast);
      if (fast) {
        ASSERT_TRUE(events) << events.error();
        EXPECT_EQ(fast_log.text(), event_log.text());
      }
      const auto built = kestu::parse_json_pruned_by_events(text, shapes[s]);
      const auto combined = kestu::parse_json_pruned(text, shapes[s]);
      ASSERT_EQ(combined.has_value(), events.has_value());
      if (events) {
        EXPECT_TRUE(same_json(*combined, *built)) << combined->dump() << " / " << built->dump();
      } else {
        EXPECT_EQ(combined.error(), events.error());
      }
    }
  }
}

TEST(JsonFastRead, KeepsTheDepthLimitItIsGiven) {
  const auto shape = kestu::JsonShape::array(kestu::JsonShape::scalar());
  const std::string four = "[[[[1]]]]";
  EXPECT_TRUE(kestu::parse_json_pruned_fast(four, shape, 4));  // right at the limit
  EXPECT_FALSE(kestu::parse_json_pruned_fast(four, shape, 3));
  EXPECT_TRUE(kestu::parse_json_pruned_fast("[[[[]]]]", shape, 4));
  EXPECT_FALSE(kestu::parse_json_pruned_fast("[[[[]]]]", shape, 3));
  EXPECT_FALSE(kestu::parse_json_pruned_fast("{\"a\":[[{}]]}", shape, 3));
  EXPECT_EQ(kestu::parse_json_pruned(four, shape, 3).error(), "recursion limit exceeded");
  EXPECT_EQ(kestu::parse_json_pruned("[]", shape, 0).error(), "recursion limit exceeded");
}

// A text given in pieces of any size, splitting keys, strings, escapes, numbers and white
// space anywhere, is answered and reported as it is whole.
TEST(JsonFastRead, ReadsATextInPiecesAsWhole) {
  const auto shapes = kestu::testing::json_read_shapes();
  for (const auto& read_case : kestu::testing::json_read_cases()) {
    const std::string& text = read_case.text;
    for (std::size_t s = 0; s < shapes.size(); ++s) {
      JsonReportLog whole_log;
      const bool whole = kestu::read_json_pruned_fast(text, shapes[s], 128, whole_log);
      for (const std::size_t piece : {1u, 2u, 7u, 64u}) {
        SCOPED_TRACE("shape " + std::to_string(s) + ", pieces of " + std::to_string(piece) + ": " +
                     shown(text));
        JsonReportLog log;
        kestu::JsonPrunedStream stream(shapes[s], 128, log);
        bool read = true;
        for (std::size_t at = 0; read && at < text.size(); at += piece) {
          read = stream.write(std::string_view(text).substr(at, piece));
        }
        read = read && stream.finish();
        EXPECT_EQ(read, whole);
        if (whole) {
          EXPECT_EQ(log.text(), whole_log.text());
        }
      }
    }
  }
}

// A large text streamed in windows, with padding after the value where it is allowed.
TEST(JsonFastRead, StreamsALargeTextWithPaddingAfterIt) {
  const auto shape = kestu::JsonShape::object(
      {{"n", kestu::JsonShape::array()}, {"s", kestu::JsonShape::scalar()}});
  std::string text = R"({"n":[)";
  while (text.size() < 6 * 1024 * 1024) text += R"({"a":[1,2.5,"x"]},)";
  text += R"(0],"s":"end"})";
  JsonReportLog events;
  ASSERT_TRUE(kestu::read_json_pruned_by_events(text, shape, 128, events));
  text += std::string(" \0\0 \0", 5);

  const auto streamed = [&](bool padding) {
    JsonReportLog log;
    kestu::JsonPrunedStream stream(shape, 128, log);
    for (std::size_t at = 0; at < text.size(); at += 65536) {
      if (!stream.write(std::string_view(text).substr(at, 65536), padding)) return std::string();
    }
    return stream.finish() ? log.text() : std::string();
  };
  EXPECT_EQ(streamed(true), events.text());
  EXPECT_NE(events.text().find("counted 349526\n"), std::string::npos) << events.text();
  EXPECT_EQ(streamed(false), "");  // a NUL after the value is padding only where allowed
}

}  // namespace
