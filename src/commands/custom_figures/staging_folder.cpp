#include "commands/custom_figures/staging_folder.h"

#include <unistd.h>

#include <cerrno>
#include <iostream>
#include <vector>

#include "commands/custom_figures/figure_ids.h"
#include "commands/custom_figures/prepared_import.h"
#include "commands/custom_figures/store_paths.h"
#include "common/file_io.h"

namespace kestu::commands {

Result<StagingFolder> StagingFolder::create(const std::filesystem::path& root,
                                            const std::string& operation_id) {
  std::filesystem::path path = staging_root(root) / operation_id;
  std::error_code error;
  std::filesystem::create_directories(path, error);
  if (error) return fail(os_error_text(error.value()));
  return StagingFolder(std::move(path));
}

StagingFolder::StagingFolder(StagingFolder&& other) noexcept
    : path_(std::move(other.path_)), keep_(other.keep_) {
  other.keep_ = true;
}

StagingFolder::~StagingFolder() {
  if (keep_ || path_.empty()) return;
  std::error_code ignored;  // a failed clean-up must not hide the failure being answered
  std::filesystem::remove_all(path_, ignored);
}

namespace {

// A commit stopped after moving the staged import into place and before removing its
// prepared.json leaves that file in the figure's folder, where nothing reads it. Only a real
// folder that holds a record is a committed figure; a link is not followed out of the store.
void remove_committed_prepared_import(const std::filesystem::path& folder) {
  std::error_code error;
  if (!std::filesystem::is_directory(std::filesystem::symlink_status(folder, error))) return;
  if (!std::filesystem::exists(folder / kFigureRecordFile, error)) return;
  const std::filesystem::path prepared = folder / kPreparedImportFile;
  if (::unlink(prepared.c_str()) != 0 && errno != ENOENT) {
    std::cerr << "Failed to remove " << prepared.string() << ": " << os_error_text(errno) << "\n";
  }
}

}  // namespace

void empty_staging_area(shell::AppHandle& app) {
  auto data_dir = app.app_data_dir();
  if (!data_dir) return;
  const std::filesystem::path staging = staging_root(*data_dir / kCustomModelsFolder);
  std::error_code error;
  // Only a real folder is emptied: a link in its place is not followed out of the store.
  if (!std::filesystem::is_directory(std::filesystem::symlink_status(staging, error))) return;
  std::vector<std::filesystem::path> left;
  for (std::filesystem::directory_iterator it(staging, error), end; !error && it != end;
       it.increment(error)) {
    left.push_back(it->path());
  }
  if (error) {
    std::cerr << "Failed to read " << staging.string() << ": " << os_error_text(error.value())
              << "\n";
  }
  for (const auto& path : left) {
    std::error_code removal;
    std::filesystem::remove_all(path, removal);
    if (removal) {
      std::cerr << "Failed to remove " << path.string() << ": " << os_error_text(removal.value())
                << "\n";
    }
  }
}

void tidy_figure_folders(shell::AppHandle& app) {
  auto data_dir = app.app_data_dir();
  if (!data_dir) return;
  const std::filesystem::path root = *data_dir / kCustomModelsFolder;
  std::error_code error;
  for (std::filesystem::directory_iterator it(root, error), end; !error && it != end;
       it.increment(error)) {
    const std::filesystem::path& folder = it->path();
    if (!validate_custom_figure_id(folder.filename().string())) continue;
    remove_committed_prepared_import(folder);
    // rmdir removes nothing but an empty folder (a link fails with ENOTDIR): no figure can go.
    (void)::rmdir(folder.c_str());
  }
}

}  // namespace kestu::commands
