/*
 * Finds and creates the store's folders, and tests a single folder before a command works in it.
 */
#include "commands/custom_figures/store_paths.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "common/file_io.h"

namespace kestu::commands {

Result<std::filesystem::path> custom_models_root(shell::AppHandle& app) {
  auto data_dir = app.app_data_dir();
  if (!data_dir) return fail(data_dir.error());
  auto root = *data_dir / kCustomModelsFolder;
  // Creating the staging folder creates the root as its parent; folders that exist already are no
  // error.
  std::error_code error;
  std::filesystem::create_directories(staging_root(root), error);
  if (error) return fail(os_error_text(error.value()));
  return root;
}

Status check_store_folder(const std::filesystem::path& folder) {
  // O_DIRECTORY makes a plain file at this place fail too.
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return fail(os_error_text(errno));
  ::close(fd);
  return {};
}

}  // namespace kestu::commands
