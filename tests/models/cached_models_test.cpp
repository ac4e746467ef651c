/*
 * Checks the listing of downloaded models against real folders in a temporary app. A folder below
 * models is listed when it has an entry called model.glb, and its version is the trimmed text of
 * version.txt, or null when that is missing, blank or not valid UTF-8.
 */
#include "commands/models/cached_models.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "support/temp_app.h"

namespace {

namespace fs = std::filesystem;
using kestu::commands::list_cached_models;
using nlohmann::ordered_json;

void write(const fs::path& path, const std::string& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

TEST(CachedModels, FreshInstallationCreatesTheFolder) {
  kestu::testing::TempApp app;
  EXPECT_EQ(list_cached_models(app).value(), ordered_json::array());
  // The listing itself makes the folder, so a first start gives an empty list rather than an
  // error.
  EXPECT_TRUE(fs::is_directory(app.data_dir() / "models"));
}

TEST(CachedModels, ListsFoldersWithAModelAndTheirVersions) {
  kestu::testing::TempApp app;
  const fs::path models = app.data_dir() / "models";
  write(models / "kestu1/model.glb", "glb");
  write(models / "kestu1/version.txt", "1.0\n");
  write(models / "kestu2/model.glb", "glb");
  write(models / "kestu2/version.txt", "  \r\n\t");
  write(models / "kestu4/model.glb", "glb");  // no version.txt
  write(models / "kestu5/model.glb", "glb");
  // The byte 0xFF never occurs in UTF-8; the model is still listed, only without a version.
  write(models / "kestu5/version.txt", "\xFF");
  write(models / "kestu6/model.glb.download", "partial");  // an interrupted download
  write(models / "loose.glb", "glb");                      // plain files are ignored
  write(models / "made by hand/model.glb", "glb");         // listed whatever its name
  fs::create_directories(models / "kestu7/model.glb");     // what model.glb is, is not asked
  write(models / "kestu7/version.txt", "2024.5");

  std::vector<std::pair<std::string, ordered_json>> listed;
  // Kept in a variable, as a loop over the temporary result's value could outlive what it refers
  // to.
  const ordered_json answer = list_cached_models(app).value();
  for (const auto& entry : answer) {
    // Pins assetId as the first key of the written text, which comparing parsed values would not
    // show.
    ASSERT_EQ(entry.dump().find("{\"assetId\":"), 0u) << entry.dump();
    listed.emplace_back(entry["assetId"], entry["version"]);
  }
  // A folder is read in no fixed order. The names differ, so sorting never gets as far as the
  // versions.
  std::ranges::sort(listed);
  const std::vector<std::pair<std::string, ordered_json>> expected = {
      {"kestu1", "1.0"},   {"kestu2", nullptr},  {"kestu4", nullptr},
      {"kestu5", nullptr}, {"kestu7", "2024.5"}, {"made by hand", nullptr}};
  EXPECT_EQ(listed, expected);
}

}  // namespace
