/*
 * Checks that shell::ensure_app_data_dir creates the folder the app resolves to, returns its path
 * and reports failures as text. Each test overrides that one path on a temporary app and works
 * inside a scratch directory of its own.
 */
#include "shell/app_data_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "support/scratch_dir.h"
#include "support/temp_app.h"

namespace {

namespace fs = std::filesystem;

// An app whose data directory resolves to the given path, or fails as given.
class FolderOnlyApp : public kestu::testing::TempApp {
 public:
  explicit FolderOnlyApp(kestu::Result<fs::path> dir) : dir_(std::move(dir)) {}
  // The rest of the handle comes from TempApp; this override alone decides what the function under
  // test sees.
  kestu::Result<fs::path> app_data_dir() const override { return dir_; }

 private:
  kestu::Result<fs::path> dir_;
};

class AppDataDir : public ::testing::Test {
 protected:
  kestu::testing::ScratchDir scratch_;
  // Refers to the path held by scratch_, so scratch_ must stay declared first: members are
  // initialised in the order of declaration.
  const fs::path& root_ = scratch_.path();
};

TEST_F(AppDataDir, CreatesMissingFolderWithParentsAndKeepsExistingOne) {
  const fs::path dir = root_ / "a" / "b" / "com.kestu.desktop-display";
  FolderOnlyApp app(dir);
  auto made = shell::ensure_app_data_dir(app);
  ASSERT_TRUE(made) << made.error();
  EXPECT_EQ(*made, dir);
  EXPECT_TRUE(fs::is_directory(dir));

  // Proves that the second call reuses the folder and leaves its contents alone.
  std::ofstream(dir / "keep.txt") << "x";
  ASSERT_TRUE(shell::ensure_app_data_dir(app));
  EXPECT_TRUE(fs::exists(dir / "keep.txt"));
}

TEST_F(AppDataDir, FileInThePlaceIsLeftForTheNextOperationToReport) {
  const fs::path dir = root_ / "occupied";
  std::ofstream(dir) << "not a folder";
  FolderOnlyApp app(dir);
  auto made = shell::ensure_app_data_dir(app);
  // A regular file in the place is no error here; the caller learns of it when it first uses the
  // path as a folder.
  ASSERT_TRUE(made);
  EXPECT_EQ(*made, dir);
  EXPECT_TRUE(fs::is_regular_file(dir));
}

TEST_F(AppDataDir, ResolverAndCreationFailuresAreReportedAsText) {
  FolderOnlyApp unresolved(kestu::fail("unknown path"));
  EXPECT_EQ(shell::ensure_app_data_dir(unresolved).error(), "unknown path");

  std::ofstream(root_ / "file") << "x";
  // Its parent is a regular file, so creation fails with ENOTDIR, number 20 on Linux and macOS.
  FolderOnlyApp below_file(root_ / "file" / "sub");
  auto made = shell::ensure_app_data_dir(below_file);
  ASSERT_FALSE(made);
  EXPECT_NE(made.error().find("os error 20"), std::string::npos) << made.error();
}

}  // namespace
