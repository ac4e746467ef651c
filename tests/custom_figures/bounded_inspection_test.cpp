// What the inspection keeps of a file's texts is bounded: long values are cut, long lists
// summarised, and whatever inspects as importable stages and commits.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>

#include "commands/custom_figures/glb_inspect.h"
#include "common/json_text.h"
#include "custom_figures/command_calls.h"
#include "support/glb_builder.h"

namespace kestu::commands {
namespace {

namespace fs = std::filesystem;
using kestu::testing::call_command;
using kestu::testing::GlbBuilder;
using kestu::testing::minimal_gltf;
using nlohmann::json;
using ::testing::ElementsAre;
using ::testing::SizeIs;

constexpr std::size_t kAnswerLimit = 64 * 1024;

std::string answer_text(const CustomGlbInspection& inspection) {
  return to_ordered_json(inspection).dump();
}

class BoundedInspection : public ::testing::Test {
 protected:
  fs::path write_glb(const std::string& name, const std::string& json_text) {
    const fs::path path = app_.root() / name;
    GlbBuilder().json_text(json_text).write(path);
    return path;
  }
  CustomGlbInspection inspect(const std::string& json_text) {
    auto result = inspect_glb_file(write_glb("m.glb", json_text));
    EXPECT_TRUE(result) << result.error();
    return result.value_or(CustomGlbInspection{});
  }
  // The same text judged from its whole document.
  static CustomGlbInspection from_document(const std::string& json_text, std::uint64_t bytes) {
    CustomGlbInspection out;
    out.bytes = bytes;
    inspect_gltf_document(json::parse(json_text), out);
    return out;
  }

  kestu::testing::TempApp app_;
};

// The model with the array `key` holding `count` copies of `item` (JSON text), written without
// building the document.
std::string with_array(const std::string& key, std::size_t count, const std::string& item) {
  std::string text = minimal_gltf().dump();
  text.pop_back();
  text += ",\"" + key + "\":[";
  text.reserve(text.size() + count * (item.size() + 1) + 2);
  for (std::size_t i = 0; i < count; ++i) {
    if (i != 0) text += ',';
    text += item;
  }
  return text + "]}";
}

TEST_F(BoundedInspection, ShortValuesAndListsAreKeptExactly) {
  json document = minimal_gltf();
  const std::string generator(kKeptValueBytes, 'g');
  document["asset"]["generator"] = generator;
  std::vector<std::string> names;
  for (std::size_t i = 0; i < kKeptListItems; ++i) names.push_back("EXT_name_" + std::to_string(i));
  document["extensionsUsed"] = names;
  const auto inspection = inspect(document.dump());
  EXPECT_EQ(inspection.generator, generator);
  EXPECT_EQ(inspection.usedExtensions, names);
  EXPECT_EQ(inspection.classification, GlbClassification::ready);
}

// Long values are quoted cut with "…", lists beyond their first items end with "… and N more",
// in the fields and in the errors, and the fast read and the whole document agree on them.
TEST_F(BoundedInspection, LongValuesAreCutAndLongListsSummarised) {
  json document = minimal_gltf();
  document["asset"]["generator"] = std::string(300, 'g');
  document["asset"]["version"] = "2.0" + std::string(1'000'000, '9');
  std::vector<std::string> unsupported;
  for (int i = 0; i < 200; ++i) unsupported.push_back("EXT_unknown_" + std::to_string(i));
  document["extensionsRequired"] = unsupported;
  document["extensionsUsed"] = {std::string(10'000, 'u') + "\n"};
  document["images"] = json::array();
  for (int i = 0; i < 130; ++i) document["images"].push_back({{"uri", "t.png"}});
  const std::string text = document.dump();
  const auto inspection = inspect(text);
  EXPECT_EQ(inspection, from_document(text, inspection.bytes));

  EXPECT_EQ(inspection.generator, std::string(253, 'g') + "…");
  const std::string version = "2.0" + std::string(250, '9') + "…";
  EXPECT_EQ(inspection.assetVersion, version);
  EXPECT_EQ(inspection.usedExtensions, std::vector<std::string>{std::string(253, 'u') + "…"});
  ASSERT_THAT(inspection.requiredExtensions, SizeIs(kKeptListItems + 1));
  EXPECT_EQ(inspection.requiredExtensions[0], "EXT_unknown_0");
  EXPECT_EQ(inspection.requiredExtensions.back(), "… and 72 more");
  EXPECT_EQ(inspection.unsupportedRequiredExtensions, inspection.requiredExtensions);
  ASSERT_THAT(inspection.externalResources, SizeIs(kKeptListItems + 1));
  EXPECT_EQ(inspection.externalResources.back(), "… and 2 more");

  ASSERT_THAT(inspection.errors, SizeIs(3));
  EXPECT_EQ(inspection.errors[0], "Expected asset.version 2.0, received " + version);
  // As many names as fit, then the count of the others.
  const std::string& names = inspection.errors[1];
  EXPECT_THAT(names, ::testing::StartsWith(
                         "Unsupported required extensions: EXT_unknown_0, EXT_unknown_1, "));
  EXPECT_THAT(names, ::testing::MatchesRegex(".*EXT_unknown_[0-9]+, … and [0-9]+ more"));
  EXPECT_LE(names.size(), 1100u);
  EXPECT_EQ(inspection.errors[2], "GLB relies on external buffers or images");

  // The import's refusal repeats the errors, within the same bound.
  const auto refused = call_command(app_, "import_custom_model",
                                    {{"sourcePath", write_glb("r.glb", text).string()}});
  ASSERT_TRUE(refused.err);
  EXPECT_THAT(*refused.err,
              ::testing::StartsWith("The selected GLB cannot be imported: Expected "));
  EXPECT_LE(refused.err->size(), kErrorTextBytes);
}

// Whatever a file holds, the answer stays within 64 KiB and each error within 2,000 characters.
TEST_F(BoundedInspection, AnswersAndErrorsHaveABoundedSize) {
  struct Case {
    std::string label;
    std::string text;
  };
  json long_generator = minimal_gltf();
  long_generator["asset"]["generator"] = std::string(4'000'000, '\x01');
  json long_names = minimal_gltf();
  long_names["extensionsRequired"] = json::array();
  for (int i = 0; i < 40; ++i) long_names["extensionsRequired"].push_back(std::string(5000, '"'));
  const std::vector<Case> cases = {
      {"a generator of control bytes", long_generator.dump()},
      {"long names of quotes", long_names.dump()},
      {"100,000 unsupported names", with_array("extensionsRequired", 100'000, R"("E_x")")},
      {"100,000 external buffers",
       with_array("buffers", 100'000, R"({"uri":"b\\\\\\\\\\\\\\\\"})")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const auto inspection = inspect(c.text);
    EXPECT_LE(answer_text(inspection).size(), kAnswerLimit);
    for (const std::string& error : inspection.errors) EXPECT_LE(error.size(), kErrorTextBytes);
  }
}

// A chunk that runs 32 MiB of escapes, digits or spaces into its fault is refused with the
// whole read's own description of it.
TEST_F(BoundedInspection, LongRunsBeforeAFaultAreDescribedExactly) {
  constexpr std::size_t kRun = 32 * 1024 * 1024 - 64;  // the chunk within its 32 MiB limit
  std::string escapes;
  escapes.reserve(kRun);
  while (escapes.size() < kRun) escapes += "\\n";
  const std::string head = R"({"asset":{"version":"2.0"},"extras":)";
  for (const std::string& text :
       {head + "\"" + escapes + "\xFF\"}", head + "1" + std::string(kRun, '0') + "}",
        head + "1," + std::string(kRun, ' ') + "junk}"}) {
    SCOPED_TRACE(text.substr(text.size() - 8));
    const auto whole = kestu::parse_json(text, {.refuse_byte_order_mark = true});
    ASSERT_FALSE(whole);
    const auto inspection = inspect(text);
    EXPECT_THAT(inspection.errors, ElementsAre("GLB JSON chunk is invalid: " + whole.error()));
  }
}

// A ready file whose lists are far longer than the answer keeps stages, and its staged record
// is one the commit reads: a 26 MB chunk of 6.5 million used extension names.
TEST_F(BoundedInspection, AReadyFileWithMillionsOfNamesCommits) {
  const fs::path source = write_glb("names.glb", with_array("extensionsUsed", 6'500'000, R"("a")"));
  const auto staged = call_command(app_, "import_custom_model", {{"sourcePath", source.string()}});
  ASSERT_TRUE(staged.ok) << staged.err.value_or("");
  EXPECT_LE(staged.ok->size(), kAnswerLimit);
  const auto answer = staged.json();
  EXPECT_EQ(answer["inspection"]["classification"], "ready");
  EXPECT_EQ(answer["inspection"]["usedExtensions"].back(), "… and 6499872 more");
  const std::string operation = answer["operationId"];
  EXPECT_LE(
      fs::file_size(app_.data_dir() / "custom-models" / ".staging" / operation / "prepared.json"),
      4 * kAnswerLimit);

  const auto committed = call_command(app_, "save_custom_figure_metadata",
                                      {{"operationId", operation},
                                       {"name", "Names"},
                                       {"description", ""},
                                       {"displayConfig", json::object()}});
  ASSERT_TRUE(committed.ok) << committed.err.value_or("");
  EXPECT_EQ(committed.json()["id"], answer["proposedId"]);
}

}  // namespace
}  // namespace kestu::commands
