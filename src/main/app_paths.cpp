/*
 * Works out the data and resource folders from the environment, the user database and the running
 * executable.
 */
#include "main/app_paths.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <system_error>

#include "common/file_io.h"

namespace kestu {

namespace {

std::filesystem::path home_dir() {
  // An unset, empty or relative HOME falls through to the password database entry of the real user
  // id.
  if (const char* home = std::getenv("HOME"); home != nullptr && *home == '/') return home;
  if (const passwd* entry = ::getpwuid(::getuid()); entry != nullptr && entry->pw_dir != nullptr) {
    return entry->pw_dir;
  }
  return {};
}

}  // namespace

Result<std::filesystem::path> default_app_data_dir(std::string_view identifier) {
  if (const char* data = std::getenv("XDG_DATA_HOME"); data != nullptr && *data == '/') {
    return std::filesystem::path(data) / identifier;
  }
  const auto home = home_dir();
  if (home.empty()) return fail("could not resolve the home directory");
  return home / ".local" / "share" / identifier;
}

Result<std::filesystem::path> default_resource_dir() {
  std::error_code error;
  // The link names the running binary itself, so the answer does not depend on the working
  // directory.
  const auto executable = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return fail(os_error_text(error.value()));
  return executable.parent_path() / "resources";
}

}  // namespace kestu
