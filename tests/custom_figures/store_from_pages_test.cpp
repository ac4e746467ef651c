// The store as the pages reach it: the whole App on the headless backend, the commands called by
// message from either window, and the change event delivered to both.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "main/headless_app.h"
#include "store_fixture.h"
#include "support/scratch_dir.h"

namespace {

using kestu::test::kFigureId;

// Both directories are the same scratch root, so a figure written under custom-models there is one
// the app will list.
class StoreFromPages : public ::testing::Test {
 protected:
  kestu::testing::ScratchDir root;
  // Declared after root because its paths come from it; members are also destroyed in reverse, so
  // the directory outlives the app.
  kestu::HeadlessApp h{{.app_data_dir = root.path(), .resource_dir = root.path()}};

  void SetUp() override {
    ASSERT_TRUE(h.started().has_value());
    for (const char* window : {"main", "pet"}) {
      const auto listen = h.call(window, "plugin:event|listen",
                                 {{"event", "custom-figures-changed"}, {"handler", 1}});
      ASSERT_TRUE(listen.ok.has_value()) << listen.err.value_or("");
    }
  }

  // How many change events each window has received so far.
  size_t events(const char* window) {
    // A running total that is never reset, so a test compares sums: 1 after the first change, 2
    // after the second.
    const auto& scripts = h.backend().scripts(window);
    return std::count_if(scripts.begin(), scripts.end(), [](const std::string& script) {
      return script.find(R"("event":"custom-figures-changed")") != std::string::npos &&
             script.find(R"("payload":null)") != std::string::npos;
    });
  }
};

TEST_F(StoreFromPages, EveryChangeReachesBothWindowsOnce) {
  // Written straight to disk and not imported by a command, so the event counts below start from
  // zero.
  const auto folder = kestu::test::make_figure(root.path() / "custom-models",
                                               kestu::test::sample_record(kFigureId));
  const auto id = nlohmann::json{{"id", kFigureId}};

  const auto list = h.call("pet", "list_custom_figures");
  ASSERT_TRUE(list.ok.has_value()) << list.err.value_or("");
  EXPECT_TRUE(list.ok->starts_with(R"([{"schemaVersion":1,"id":")")) << *list.ok;

  // The thumbnail as the page sends it: a list of numbers in the message text.
  const auto saved = h.call_message(
      "main", std::string(R"({"cmd":"save_custom_figure_thumbnail","args":{"id":")") + kFigureId +
                  R"(","data":[137,80,78,71,13,10,26,10,0]}})");
  ASSERT_TRUE(saved.ok.has_value()) << saved.err.value_or("");
  // The data is the eight-byte PNG signature and one more byte, and the stored file is named .png
  // to match.
  EXPECT_TRUE(saved.ok->ends_with(R"("thumbnailFile":"thumbnail.png"})"));
  EXPECT_EQ(events("main"), 1u);
  EXPECT_EQ(events("pet"), 1u);

  const auto thumbnail = h.call("pet", "get_custom_thumbnail_path", id);
  // Answers are JSON text, so the expected path is dumped too, which adds the quotes and any
  // escapes.
  EXPECT_EQ(thumbnail.ok, nlohmann::json((folder / "thumbnail.png").string()).dump());

  EXPECT_EQ(h.call("main", "reveal_custom_figure", id).ok, "null");
  EXPECT_EQ(h.backend().revealed_items(), std::vector<std::filesystem::path>{folder / "model.glb"});

  EXPECT_EQ(h.call("main", "delete_custom_figure", id).ok, "null");
  // Deleting a figure that is already gone still answers null but announces nothing: the totals
  // below go from 1 to 2, not 3.
  EXPECT_EQ(h.call("pet", "delete_custom_figure", id).ok, "null");
  EXPECT_EQ(events("main"), 2u);
  EXPECT_EQ(events("pet"), 2u);
  EXPECT_EQ(h.call("main", "list_custom_figures").ok, "[]");
}

TEST_F(StoreFromPages, RefusalsReachThePageAsTheirText) {
  EXPECT_EQ(h.call("main", "get_custom_model_path", {{"id", "user-../../x"}}).err,
            "Custom figure ID is malformed");
  // This test puts no figure on disk, so the complaint about the format shows that the bytes are
  // judged before a missing figure is reported.
  EXPECT_EQ(
      h.call("main", "save_custom_figure_thumbnail", {{"id", kFigureId}, {"data", {0xFF, 0xD8}}})
          .err,
      "Thumbnail must be PNG, JPEG, or WebP");
  // Here {1} is the JSON array [1], not an object.
  EXPECT_EQ(h.call("main", "update_custom_figure_metadata",
                   {{"id", kFigureId}, {"name", "n"}, {"description", ""}, {"displayConfig", {1}}})
                .err,
            "Display configuration must be a JSON object");
  // A refused command changes nothing and so announces nothing.
  EXPECT_EQ(events("main"), 0u);
}

}  // namespace
