#include "common/json_resume_point.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/json_fast_read.h"
#include "common/json_pruned_read.h"
#include "common/json_sax.h"
#include "support/json_read_cases.h"

namespace {

using kestu::JsonShape;

// Texts of every token kind, nested, compact and laid out over lines: a fault put anywhere in
// them is met after each kind of token, in each place the event reader can stand.
const std::vector<std::string>& sound_texts() {
  static const std::vector<std::string> texts = {
      R"({"a":[1,-2.5e3,"x\"y",true,false,null,{}],"b":{"c":[[]],"d":"\u00e9"},"z":0})",
      "{\n  \"asset\": {\"version\": \"2.0\"},\n  \"nodes\": [\n    {\"name\": \"a b\",\n"
      "     \"matrix\": [1, 0, 0.25, -0]},\n    {}\n  ],\n  \"n\": [[1,\t2], [3]]\n}\n",
      R"([[["deep",[{"k":[1e2,"v"]}]]],"tail"])",
  };
  return texts;
}

// Every way to put a fault in a text at `at`: a byte replaced, a byte put in, the rest cut.
std::vector<std::string> faulty_versions(const std::string& text, std::size_t at) {
  static const std::string kFaults = std::string("x}],:\"1-t \xFF", 11) + std::string(1, '\0');
  std::vector<std::string> versions;
  for (const char fault : kFaults) {
    versions.push_back(text.substr(0, at) + fault + text.substr(std::min(at + 1, text.size())));
    versions.push_back(text.substr(0, at) + fault + text.substr(at));
  }
  versions.push_back(text.substr(0, at));
  return versions;
}

// The read that takes the event reader up near a fault describes every fault exactly as the
// event reader's read of the whole text does, place and quote alike, with every shape.
TEST(JsonResumePoint, FaultsAreDescribedAsAWholeReadDescribesThem) {
  const auto shapes = kestu::testing::json_read_shapes();
  int compared = 0;
  for (const std::string& sound : sound_texts()) {
    for (std::size_t at = 0; at <= sound.size(); ++at) {
      for (const std::string& text : faulty_versions(sound, at)) {
        for (const JsonShape& shape : shapes) {
          const auto whole = kestu::parse_json_pruned_by_events(text, shape, 16);
          const auto combined = kestu::parse_json_pruned(text, shape, 16);
          ASSERT_EQ(combined.has_value(), whole.has_value()) << text;
          if (!whole) {
            ASSERT_EQ(combined.error(), whole.error()) << text;
            ++compared;
          }
        }
      }
    }
  }
  EXPECT_GT(compared, 5000);
}

// A large sound text, then a fault: the fast reader's read stops at the fault and the point
// lies within a few KiB of it, or where a long token or run leaves none there, shortly before
// that: the event reader reads no more than that.
TEST(JsonResumePoint, LiesShortlyBeforeTheFaultOfALargeText) {
  std::string sound = R"({"accessors":[)";
  while (sound.size() < 4 * 1024 * 1024) {
    sound += R"({"bufferView":0,"count":24,"type":"VEC3","min":[-1.5,0,1e-3]},)";
  }
  sound += R"({}],"asset":{"version":"2.0"}})";
  struct Case {
    const char* what;
    std::string text;
    std::uint64_t within;  // how far before the fault the point may lie
  };
  const std::string long_run(300 * 1024, ' ');
  const std::vector<Case> cases = {
      {"junk after the value", sound + "\n  x", 8192},
      {"a number after the value", sound + " 12", 8192},
      {"a bad byte in the last string", sound.substr(0, sound.size() - 6) + "\xFF\"}}", 8192},
      {"a missing comma",
       sound.substr(0, sound.size() - 30) + " 7" + sound.substr(sound.size() - 30), 8192},
      {"the text cut short", sound.substr(0, sound.size() - 9), 8192},
      // No token ends in the last few KiB: the point lies further back.
      {"a long run of white space, then junk", sound + long_run + "x", (1 << 20) + 512},
      {"a long last string with a bad byte",
       sound.substr(0, sound.size() - 7) + "\"" + std::string(300 * 1024, 'a') + "\xFF\"}}",
       (1 << 20) + 512},
  };
  const auto shape = kestu::testing::json_read_shapes()[1];
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    kestu::testing::JsonReportLog log;
    kestu::JsonPrunedStream stream(shape, 128, log);
    ASSERT_FALSE(stream.write(c.text) && stream.finish());
    const auto fault = stream.fault();
    ASSERT_TRUE(fault);
    kestu::JsonTextInOnePiece whole(c.text);
    const auto point = kestu::find_json_resume_point(whole, *fault);
    ASSERT_TRUE(point);
    EXPECT_LE(point->offset, *fault);
    EXPECT_LT(*fault - point->offset, c.within);
    EXPECT_EQ(kestu::parse_json_pruned(c.text, shape).error(),
              kestu::parse_json_pruned_by_events(c.text, shape).error());
  }
}

// Where no token ends shortly before the fault, there is no point: the whole text is read.
TEST(JsonResumePoint, NoneInsideALongToken) {
  const std::string text = "[\"" + std::string(64 * 1024, 'a') + "\xFF\"]";
  kestu::testing::JsonReportLog log;
  kestu::JsonPrunedStream stream(JsonShape::scalar(), 128, log);
  ASSERT_FALSE(stream.write(text));
  kestu::JsonTextInOnePiece whole(text);
  EXPECT_FALSE(kestu::find_json_resume_point(whole, *stream.fault()));
  EXPECT_EQ(kestu::parse_json_pruned(text, JsonShape::scalar()).error(),
            kestu::parse_json_pruned_by_events(text, JsonShape::scalar()).error());
}

}  // namespace
