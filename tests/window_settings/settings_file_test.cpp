/*
 * Pins down how application settings are saved to and loaded from app_settings.json in the app's
 * data directory. The helpers stored and put work on the raw bytes of that file, so a test can
 * check what a save wrote without loading it, or plant content that a save would not produce. Each
 * test builds its own TempApp, and the damaged-file test builds one per case.
 */
#include "commands/window/settings_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "common/file_io.h"
#include "support/temp_app.h"

namespace {

namespace fs = std::filesystem;
using kestu::commands::load_app_settings;
using kestu::commands::save_app_settings;
using nlohmann::json;

std::string stored(const kestu::testing::TempApp& app) {
  return kestu::read_file(app.data_dir() / "app_settings.json").value();
}

// The directory is created first because a file stream does not make missing folders. The
// temporary stream closes at the end of its statement, so the bytes are in the file before the
// caller goes on to load it. Binary mode keeps them unchanged.
void put(const kestu::testing::TempApp& app, const std::string& bytes) {
  fs::create_directories(app.data_dir());
  std::ofstream(app.data_dir() / "app_settings.json", std::ios::binary) << bytes;
}

TEST(SettingsFile, StoresCompactSortedRawUtf8AndRoundTrips) {
  kestu::testing::TempApp app;
  // Keys sent as b, a and, inside a, d, c.
  const json settings =
      json::parse(R"({"b":{"presets":[{"name":"预设一","scale":1.25}]},"a":{"d":true,"c":-3}})");
  ASSERT_TRUE(save_app_settings(app, settings));  // creates the app data directory
  EXPECT_EQ(stored(app),
            R"({"a":{"c":-3,"d":true},"b":{"presets":[{"name":"预设一","scale":1.25}]}})");
  // A finished save must leave no temporary file behind.
  EXPECT_FALSE(fs::exists(app.data_dir() / "app_settings.json.tmp"));
  EXPECT_EQ(load_app_settings(app).value(), settings);

  // The top level need not be an object, and each save replaces the previous, possibly longer,
  // content entirely.
  for (const auto& value : {json(nullptr), json::array({1, 2}), json(7)}) {
    ASSERT_TRUE(save_app_settings(app, value));
    EXPECT_EQ(stored(app), value.dump());
    EXPECT_EQ(load_app_settings(app).value(), value);
  }
}

// A missing file is a success with null, the same answer as a file holding null, and loading must
// not create the file itself.
TEST(SettingsFile, MissingFileAnswersNullAndCreatesTheDirectory) {
  kestu::testing::TempApp app;
  EXPECT_EQ(load_app_settings(app).value(), json(nullptr));
  EXPECT_TRUE(fs::is_directory(app.data_dir()));
  EXPECT_FALSE(fs::exists(app.data_dir() / "app_settings.json"));
}

TEST(SettingsFile, DamagedFilesAnswerTheReaderText) {
  struct Case {
    std::string bytes;
    std::string error_start;
  };
  // Positions count from 1 and can lie one past the end: the unclosed object has 6 bytes and fails
  // at column 7. Cases with a zero byte pass an explicit length, as a plain literal would be cut
  // there and leave a valid "{}".
  const Case cases[] = {
      {"", "Invalid settings file: parse error at line 1, column 1"},
      {R"({"a":1)", "Invalid settings file: parse error at line 1, column 7"},
      {"{}\n{}", "Invalid settings file: parse error at line 2, column 1"},
      {"\"\xFF\"", "stream did not contain valid UTF-8"},
      // A zero byte ends nothing: what follows it is read, and it is no JSON itself.
      {std::string("{}\0{\"a\":1}", 10),
       "Invalid settings file: parse error at line 1, column 3: syntax error while parsing "
       "value - invalid literal; last read: '{}<U+0000>'"},
      {std::string("{} \0", 4), "Invalid settings file: parse error at line 1, column 4"},
  };
  for (const auto& c : cases) {
    kestu::testing::TempApp app;
    put(app, c.bytes);
    auto loaded = load_app_settings(app);
    ASSERT_FALSE(loaded) << c.bytes;
    EXPECT_TRUE(loaded.error().starts_with(c.error_start)) << loaded.error();
    // A damaged file is left for the next save to replace.
    EXPECT_EQ(stored(app), c.bytes);
  }
  // White space around a valid value is accepted, so this is no damage.
  kestu::testing::TempApp app;
  put(app, " null \n");
  EXPECT_EQ(load_app_settings(app).value(), json(nullptr));
}

// The old content is not JSON, which shows that a save does not depend on the existing file being
// readable.
TEST(SettingsFile, SaveReplacesAFileThatIsNotOursAndFailsOnAFolder) {
  kestu::testing::TempApp app;
  put(app, "old");
  // A link planted at the temporary name is replaced, never followed.
  const fs::path outside = app.root() / "outside.txt";
  std::ofstream(outside) << "keep";
  fs::create_symlink(outside, app.data_dir() / "app_settings.json.tmp");
  ASSERT_TRUE(save_app_settings(app, json::object()));
  EXPECT_EQ(stored(app), "{}");
  // Writing through the link would have changed this text to "{}".
  EXPECT_EQ(kestu::read_file(outside).value(), "keep");

  // The saved file has to go before a folder can take its name. The folder is empty, and the save
  // must still fail rather than replace it.
  fs::remove(app.data_dir() / "app_settings.json");
  fs::create_directory(app.data_dir() / "app_settings.json");
  auto failed = save_app_settings(app, json::object());
  ASSERT_FALSE(failed);
  EXPECT_EQ(failed.error(), "Is a directory (os error 21)");
}

}  // namespace
