/*
 * Reads a whole file into memory only after the opened descriptor proves to be a regular file
 * within the limit.
 */
#include "commands/models/small_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "common/file_io.h"
#include "common/unique_fd.h"

namespace kestu::commands {

std::optional<std::string> read_small_file(const std::filesystem::path& path, size_t max_bytes) {
  UniqueFd file{::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)};
  if (!file.valid()) return std::nullopt;
  struct stat info {};
  // Asking the descriptor instead of the path ties the check to the very file that is read. A size
  // of exactly max_bytes passes.
  if (::fstat(file.get(), &info) != 0 || !S_ISREG(info.st_mode) ||
      static_cast<uintmax_t>(info.st_size) > max_bytes) {
    return std::nullopt;
  }
  std::string text;
  if (!read_to_end(file.get(), max_bytes, text)) return std::nullopt;  // also: grew since fstat
  return text;
}

}  // namespace kestu::commands
