#include "commands/custom_figures/staging_folder.h"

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

}  // namespace kestu::commands
