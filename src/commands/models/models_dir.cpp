/*
 * Resolves the folder for downloaded models and creates folders on demand; callers elsewhere use
 * ensure_directory for their own folders.
 */
#include "commands/models/models_dir.h"

#include <sys/stat.h>

#include <system_error>

#include "common/file_io.h"

namespace kestu::commands {

Status ensure_directory(const std::filesystem::path& path) {
  struct stat info {};
  // A link to an existing folder counts as present. When stat fails for another reason than
  // absence, create_directories runs into the obstacle and supplies the error.
  if (::stat(path.c_str(), &info) == 0) return {};
  std::error_code error;
  // A folder made meanwhile by another thread is no error for create_directories.
  std::filesystem::create_directories(path, error);
  if (error) return fail(os_error_text(error.value()));
  return {};
}

Result<std::filesystem::path> ensure_models_dir(shell::AppHandle& app) {
  auto data = app.app_data_dir();
  if (!data) return fail(data.error());
  auto dir = *data / "models";
  if (auto made = ensure_directory(dir); !made) return fail(made.error());
  return dir;
}

}  // namespace kestu::commands
