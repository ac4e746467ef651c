#pragma once
// One import operation's folder below .staging. Until keep() is called, destroying the object
// removes the folder with everything in it, so every failure of an import leaves nothing behind.
#include <filesystem>
#include <string>

#include "common/result.h"
#include "shell/app_handle.h"

namespace kestu::commands {

class StagingFolder {
 public:
  // Creates <store root>/.staging/<operation id> (with missing parents); the file system's
  // message on failure.
  static Result<StagingFolder> create(const std::filesystem::path& root,
                                      const std::string& operation_id);

  StagingFolder(StagingFolder&& other) noexcept;
  StagingFolder& operator=(StagingFolder&&) = delete;
  StagingFolder(const StagingFolder&) = delete;
  ~StagingFolder();

  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(std::string_view name) const { return path_ / name; }
  // The staged import is complete: leave the folder in place.
  void keep() { keep_ = true; }

 private:
  explicit StagingFolder(std::filesystem::path path) : path_(std::move(path)) {}

  std::filesystem::path path_;
  bool keep_ = false;
};

// Removes every staged import left in custom-models/.staging by an earlier run (one that
// crashed, or quit with the import wizard open). Only at start-up, before this instance imports
// anything, and only when no other instance uses the app data folder: the staged imports are
// then all leftovers. Failures go to standard error.
void empty_staging_area(shell::AppHandle& app);

// Tidies what a commit stopped part-way leaves in the store: the empty figure folder it took
// before moving the staged import into it, and the prepared.json it had not yet removed from a
// figure it moved into place. Only at start-up, as above.
void tidy_figure_folders(shell::AppHandle& app);

}  // namespace kestu::commands
