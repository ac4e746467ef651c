/*
 * Checks two edges of the command function without a server: progress is queued until the main
 * thread runs its posted work, and a refused request fails at once, with no message sent and no
 * data folder created. TempApp stands in for the application and records what its channels
 * deliver.
 */
#include "commands/models/download_model_asset.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/temp_app.h"

namespace {

namespace fs = std::filesystem;
using kestu::commands::download_model_asset;
using kestu::commands::send_download_progress;

TEST(DownloadModelAsset, ProgressReachesTheCallersChannelThroughTheMainThread) {
  kestu::testing::TempApp app;
  const shell::Channel channel(app, "main", 7);
  send_download_progress(channel, 12.5);
  send_download_progress(channel, 100);
  EXPECT_TRUE(app.sent().empty());  // nothing touches a page off the main thread
  app.run_posted();
  const auto sent = app.sent();
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[0].window, "main");
  EXPECT_EQ(sent[0].channel, 7u);
  EXPECT_EQ(sent[0].message.dump(), R"({"progress":12.5})");
  // The whole number 100 is sent as a double, so the page receives 100.0 in the same form as
  // fractional values.
  EXPECT_EQ(sent[1].message.dump(), R"({"progress":100.0})");
}

TEST(DownloadModelAsset, RefusedAddressesAnswerBeforeAnythingHappens) {
  kestu::testing::TempApp app;
  const shell::Channel channel(app, "main", 1);
  auto answer = download_model_asset(app, "kestu1", "http://assets.vellicor.app/pets/kestu1.glb",
                                     "1.0", std::nullopt, std::nullopt, channel);
  ASSERT_FALSE(answer);
  EXPECT_EQ(answer.error(), "Model downloads are limited to the official Vellicor asset host");
  // The address is acceptable here, so the error can come only from the empty id.
  answer = download_model_asset(app, "", "https://assets.vellicor.app/x", std::nullopt,
                                std::nullopt, std::nullopt, channel);
  ASSERT_FALSE(answer);
  EXPECT_EQ(answer.error(), "Invalid pet_id length");
  app.run_posted();
  EXPECT_TRUE(app.sent().empty());
  EXPECT_FALSE(fs::exists(app.data_dir()));
}

}  // namespace
