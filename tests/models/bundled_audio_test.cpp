/*
 * Checks how the name of a bundled music track becomes a path, in a temporary app whose resource
 * folder each test fills for itself. A known name answers the path of its file, or null when the
 * file is absent, while any other name is an error even if such a file exists.
 */
#include "commands/models/bundled_audio.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "support/temp_app.h"

namespace {

namespace fs = std::filesystem;
using kestu::commands::get_bundled_audio_path;

TEST(BundledAudio, KnownTrackAnswersItsPathOrNull) {
  kestu::testing::TempApp app;
  const fs::path track = app.resources() / "audio/bgm_candidates/track-04.mp3";
  fs::create_directories(track.parent_path());
  std::ofstream(track) << "ID3";
  EXPECT_EQ(get_bundled_audio_path(app, "track-04.mp3").value(), track.string());
  fs::remove(track);
  EXPECT_EQ(get_bundled_audio_path(app, "track-04.mp3").value(), std::nullopt);
}

TEST(BundledAudio, OnlyNamesOfTheTableReachTheFileSystem) {
  kestu::testing::TempApp app;
  // A file that exists but is no track of the table stays unreachable.
  fs::create_directories(app.resources() / "audio/bgm_candidates");
  std::ofstream(app.resources() / "audio/bgm_candidates/track-11.mp3") << "ID3";
  std::ofstream(app.resources() / "audio/x") << "secret";
  // Matching is exact: case, a dropped zero or a trailing space is enough to fail. "../x" would
  // lead to the file audio/x written above.
  for (const char* id :
       {"TRACK-04.MP3", "track-4.mp3", "", "../x", "track-11.mp3", "track-04.mp3 "}) {
    auto answer = get_bundled_audio_path(app, id);
    ASSERT_FALSE(answer) << id;
    EXPECT_EQ(answer.error(), "Unknown bundled background music track") << id;
  }
}

}  // namespace
