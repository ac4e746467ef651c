/*
 * Reads and writes files through raw descriptors, turning errno into failure texts. The whole-file
 * readers open a descriptor and share read_to_end, which enforces the size limit.
 * write_file_atomic chains write_all, fsync, rename and a folder flush, and that order is what
 * makes the replacement atomic and durable. UniqueFd owns the descriptors opened here, while the
 * functions taking an int leave closing to their caller.
 */
#include "common/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <iostream>

#include "common/file_system_calls.h"
#include "common/unique_fd.h"

namespace kestu {

// On Linux, error 2 gives "No such file or directory (os error 2)".
std::string os_error_text(int error_number) {
  return std::string(std::strerror(error_number)) + " (os error " + std::to_string(error_number) +
         ")";
}

Status read_to_end(int fd, size_t max_bytes, std::string& out) {
  char buffer[65536];
  for (;;) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got < 0) {
      if (errno == EINTR) continue;
      return fail(os_error_text(errno));
    }
    if (got == 0) return {};
    // Checked before appending, so out never exceeds the limit. Bytes that out held before the
    // call count towards it too.
    if (out.size() + static_cast<size_t>(got) > max_bytes) return fail(os_error_text(EFBIG));
    out.append(buffer, static_cast<size_t>(got));
  }
}

Status write_all(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t wrote = ::write(fd, bytes.data(), bytes.size());
    if (wrote < 0) {
      if (errno == EINTR) continue;
      return fail(os_error_text(errno));
    }
    // A write may take only part of the bytes; the rest stays in the view for the next round.
    bytes.remove_prefix(static_cast<size_t>(wrote));
  }
  return {};
}

Result<size_t> read_at(int fd, uint64_t offset, std::span<unsigned char> out) {
  size_t done = 0;
  while (done < out.size()) {
    const ssize_t got =
        ::pread(fd, out.data() + done, out.size() - done, static_cast<off_t>(offset + done));
    if (got < 0) {
      if (errno == EINTR) continue;
      return fail(os_error_text(errno));
    }
    // End of file: the count returned is then smaller than the span, and the rest of the span is
    // left untouched.
    if (got == 0) break;
    done += static_cast<size_t>(got);
  }
  return done;
}

Result<std::string> read_file(const std::filesystem::path& path) {
  UniqueFd file{::open(path.c_str(), O_RDONLY | O_CLOEXEC)};
  if (!file.valid()) return fail(os_error_text(errno));
  std::string out;
  if (auto read = read_to_end(file.get(), out.max_size(), out); !read) return fail(read.error());
  return out;
}

Result<std::string> read_regular_file(const std::filesystem::path& path, size_t max_bytes) {
  // O_NOFOLLOW makes a symbolic link as the last path component fail. O_NONBLOCK keeps the open
  // from waiting for a writer when the name is a pipe.
  UniqueFd file{::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC)};
  if (!file.valid()) return fail(os_error_text(errno));
  struct stat info {};
  // Asks about the open descriptor rather than the path, so the checks apply to the very file that
  // is read even if the name is replaced meanwhile.
  if (::fstat(file.get(), &info) != 0) return fail(os_error_text(errno));
  if (S_ISDIR(info.st_mode)) return fail(os_error_text(EISDIR));
  if (!S_ISREG(info.st_mode)) return fail(os_error_text(EINVAL));
  if (static_cast<uint64_t>(info.st_size) > max_bytes) return fail(os_error_text(EFBIG));
  std::string out;
  out.reserve(static_cast<size_t>(info.st_size));
  // The limit is passed again because the file may grow after its size was taken.
  if (auto read = read_to_end(file.get(), max_bytes, out); !read) return fail(read.error());
  return out;
}

Status sync_directory(const std::filesystem::path& directory) {
  UniqueFd dir{::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
  if (!dir.valid()) return fail(os_error_text(errno));
  if (file_system_calls().sync_folder(dir.get()) != 0) return fail(os_error_text(errno));
  return {};
}

void sync_directory_after_change(const std::filesystem::path& directory) {
  // A bare file name such as "a.json" has an empty parent path, which open would reject.
  const std::filesystem::path folder = directory.empty() ? "." : directory;
  if (auto synced = sync_directory(folder); !synced) {
    std::cerr << "Failed to flush folder " << folder.string() << ": " << synced.error() << "\n";
  }
}

Status write_file_atomic(const std::filesystem::path& path, std::string_view bytes,
                         const std::filesystem::path& temporary_path) {
  // By default "a.json" is written as "a.json.tmp" in the same folder, since rename cannot cross
  // file systems. Two writers of one path would share that name unless they pass their own.
  const std::filesystem::path temporary =
      temporary_path.empty() ? std::filesystem::path(path.string() + ".tmp") : temporary_path;
  // A stale temporary (or a link planted there) is removed first; O_EXCL|O_NOFOLLOW then
  // guarantees we write a fresh regular file of our own.
  ::unlink(temporary.c_str());
  UniqueFd file{
      ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644)};
  if (!file.valid()) return fail(os_error_text(errno));
  if (auto written = write_all(file.get(), bytes); !written) {
    ::unlink(temporary.c_str());
    return written;
  }
  // The data must reach the disk before the rename; otherwise a crash could leave the final name
  // pointing at incomplete contents.
  if (::fsync(file.get()) != 0) {
    // Kept aside because unlink may overwrite errno.
    const int error = errno;
    ::unlink(temporary.c_str());
    return fail(os_error_text(error));
  }
  file.reset();
  if (::rename(temporary.c_str(), path.c_str()) != 0) {
    const int error = errno;
    ::unlink(temporary.c_str());
    return fail(os_error_text(error));
  }
  // The new file is in place: from here on the write has happened, whatever the flush says.
  sync_directory_after_change(path.parent_path());
  return {};
}

}  // namespace kestu
