/*
 * Checks that ensure_app_data_dir asks the app handle for its data folder, creates that folder
 * when it is absent and hands the path back. Each test gives a stub handle one fixed answer,
 * either a path or an error. The paths lie below a directory that the fixture makes before the
 * test body and removes with its contents afterwards, so the tests may leave files lying there.
 */
#include "main/app_data_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

namespace {

namespace fs = std::filesystem;

// Only the folders matter here; the rest of the handle is never reached.
class FolderOnlyApp : public shell::AppHandle {
 public:
  explicit FolderOnlyApp(kestu::Result<fs::path> dir) : dir_(std::move(dir)) {}
  kestu::Result<fs::path> app_data_dir() const override { return dir_; }
  kestu::Result<fs::path> resource_dir() const override { return kestu::fail("unused"); }
  shell::Window* window(std::string_view) override { return nullptr; }
  std::vector<std::string> window_labels() const override { return {}; }
  kestu::Result<std::optional<shell::Monitor>> primary_monitor() const override {
    return std::nullopt;
  }
  kestu::Result<std::vector<shell::Monitor>> available_monitors() const override {
    return std::vector<shell::Monitor>{};
  }
  kestu::Status emit(std::string_view, const nlohmann::json&) override { return {}; }
  kestu::Status send_to_channel(std::string_view, uint32_t, const nlohmann::json&) override {
    return {};
  }
  // Runs the task on the spot, since there is no loop here that could run it later.
  void post_to_main(std::function<void()> task) override { task(); }
  void exit(int) override {}
  kestu::Status reveal_item(const fs::path&) override { return {}; }

 private:
  kestu::Result<fs::path> dir_;
};

class AppDataDir : public ::testing::Test {
 protected:
  void SetUp() override {
    // The random suffix keeps test processes that run at the same time out of each other's folder.
    root_ = fs::temp_directory_path() / ("kestu-appdata-" + std::to_string(std::random_device{}()));
    fs::create_directories(root_);
  }
  void TearDown() override { fs::remove_all(root_); }
  fs::path root_;
};

TEST_F(AppDataDir, CreatesMissingFolderWithParentsAndKeepsExistingOne) {
  const fs::path dir = root_ / "a" / "b" / "com.kestu.desktop-display";
  FolderOnlyApp app(dir);
  auto made = kestu::ensure_app_data_dir(app);
  ASSERT_TRUE(made) << made.error();
  EXPECT_EQ(*made, dir);
  EXPECT_TRUE(fs::is_directory(dir));

  // The marker would be lost if the second call emptied or recreated the folder.
  std::ofstream(dir / "keep.txt") << "x";
  ASSERT_TRUE(kestu::ensure_app_data_dir(app));
  EXPECT_TRUE(fs::exists(dir / "keep.txt"));
}

TEST_F(AppDataDir, FileInThePlaceIsLeftForTheNextOperationToReport) {
  const fs::path dir = root_ / "occupied";
  std::ofstream(dir) << "not a folder";
  FolderOnlyApp app(dir);
  auto made = kestu::ensure_app_data_dir(app);
  // Success here does not promise a directory: a regular file already in the place is accepted and
  // its path returned.
  ASSERT_TRUE(made);
  EXPECT_EQ(*made, dir);
  EXPECT_TRUE(fs::is_regular_file(dir));
}

TEST_F(AppDataDir, ResolverAndCreationFailuresAreReportedAsText) {
  FolderOnlyApp unresolved(kestu::fail("unknown path"));
  EXPECT_EQ(kestu::ensure_app_data_dir(unresolved).error(), "unknown path");

  std::ofstream(root_ / "file") << "x";
  // The parent is a regular file, so creating "sub" fails with ENOTDIR, which is 20 on Linux and
  // macOS.
  FolderOnlyApp below_file(root_ / "file" / "sub");
  auto made = kestu::ensure_app_data_dir(below_file);
  ASSERT_FALSE(made);
  EXPECT_NE(made.error().find("os error 20"), std::string::npos) << made.error();
}

}  // namespace
