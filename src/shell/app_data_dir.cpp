#include "shell/app_data_dir.h"

#include <sys/stat.h>

#include <system_error>

#include "common/file_io.h"

namespace shell {

Result<std::filesystem::path> ensure_app_data_dir(AppHandle& app) {
  auto dir = app.app_data_dir();
  if (!dir) return kestu::fail(dir.error());
  // Only a failed metadata query leads to creation: a file standing at the path is left for
  // the next operation below it to report.
  struct stat info {};
  if (::stat(dir->c_str(), &info) != 0) {
    std::error_code error;
    std::filesystem::create_directories(*dir, error);
    if (error) return kestu::fail(kestu::os_error_text(error.value()));
  }
  return *dir;
}

}  // namespace shell
