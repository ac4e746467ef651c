/*
 * Checks how a model id is turned into the path of a model.glb, under the app's resources for
 * bundled models and under its data directory for local ones, with real files laid out in a
 * TempApp. The tests tell three answers apart: a path when the file exists, an empty optional when
 * an accepted id has no file, and an error text when the id is refused or the folder cannot be
 * made.
 */
#include "commands/models/model_paths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "commands/models/models_dir.h"
#include "support/temp_app.h"

namespace {

namespace fs = std::filesystem;
using kestu::commands::get_bundled_model_path;
using kestu::commands::get_local_model_path;

// An ofstream does not create missing folders, so they are made first. The stream is a temporary,
// which closes the file before touch returns.
void touch(const fs::path& path) {
  fs::create_directories(path.parent_path());
  std::ofstream(path) << "glTF";
}

TEST(BundledModelPath, ShippedIdsOnly) {
  kestu::testing::TempApp app;
  for (const char* id : {"zibbo-01", "zibbo-06"})
    touch(app.resources() / "models" / id / "model.glb");

  EXPECT_EQ(get_bundled_model_path(app, "zibbo-01").value(),
            (app.resources() / "models/zibbo-01/model.glb").string());
  EXPECT_EQ(get_bundled_model_path(app, "zibbo-06").value(),
            (app.resources() / "models/zibbo-06/model.glb").string());
  // Shipped id whose file is gone: null, not an error.
  EXPECT_EQ(get_bundled_model_path(app, "zibbo-03").value(), std::nullopt);

  // With this file in place, refusing "kestu1" below shows that the id decides, not what lies on
  // disk.
  touch(app.resources() / "models/kestu1/model.glb");
  for (const char* id : {"ZIBBO-01", "zibbo-07", "kestu1", "zibbo-01 "}) {
    auto answer = get_bundled_model_path(app, id);
    ASSERT_FALSE(answer) << id;
    EXPECT_EQ(answer.error(), std::string(id) == "zibbo-01 "
                                  ? "Invalid pet_id format: only alphanumeric, hyphens, and "
                                    "underscores allowed"
                                  : "Unknown bundled model")
        << id;
  }
}

TEST(LocalModelPath, AnswersOnlyInstalledModels) {
  kestu::testing::TempApp app;
  const fs::path models = app.data_dir() / "models";

  // Fresh installation: the models folder is made, nothing is installed.
  EXPECT_EQ(get_local_model_path(app, "kestu1").value(), std::nullopt);
  EXPECT_TRUE(fs::is_directory(models));
  EXPECT_TRUE(fs::is_empty(models));

  touch(models / "kestu2" / "model.glb.download");
  EXPECT_EQ(get_local_model_path(app, "kestu2").value(), std::nullopt);

  touch(models / "kestu2" / "model.glb");
  EXPECT_EQ(get_local_model_path(app, "kestu2").value(), (models / "kestu2/model.glb").string());
}

TEST(LocalModelPath, InvalidIdCreatesNothing) {
  kestu::testing::TempApp app;
  // A valid id makes the models folder, as the test above shows, so an absent data directory
  // afterwards means the id was checked before any folder was made.
  for (const char* id : {"../kestu1", "", "a/b"}) {
    EXPECT_FALSE(get_local_model_path(app, id)) << id;
  }
  EXPECT_FALSE(fs::exists(app.data_dir()));
}

TEST(ModelsDir, FileSystemFailureIsAnsweredAsItsText) {
  kestu::testing::TempApp app;
  // A plain file where the app data directory should be: the folder cannot be made.
  fs::create_directories(app.data_dir().parent_path());
  std::ofstream(app.data_dir()) << "x";
  auto made = kestu::commands::ensure_models_dir(app);
  ASSERT_FALSE(made);
  EXPECT_EQ(made.error(), "Not a directory (os error 20)");
  auto answer = get_local_model_path(app, "kestu1");
  ASSERT_FALSE(answer);
  EXPECT_EQ(answer.error(), made.error());
}

}  // namespace
