/*
 * Copies and hashes through open descriptors with positioned reads, one buffer at a time, using
 * the count of bytes done as the next offset. A read of zero bytes ends either loop, and an
 * interrupted read is repeated at the same offset.
 */
#include "commands/custom_figures/file_copy.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "common/file_io.h"

namespace kestu::commands {

Result<UniqueFd> create_new_file(const std::filesystem::path& path) {
  UniqueFd fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644));
  if (!fd.valid()) return fail(os_error_text(errno));
  return fd;
}

Result<std::uint64_t> copy_capped(int source, int destination, std::uint64_t cap, Sha256& digest) {
  std::vector<char> buffer(kCopyPieceBytes, '\0');
  std::uint64_t copied = 0;
  while (copied < cap) {
    // With full reads and a cap of 2,500,000 the requests are 1,048,576, 1,048,576 and 402,848
    // bytes.
    const auto want =
        static_cast<std::size_t>(std::min<std::uint64_t>(buffer.size(), cap - copied));
    const ssize_t got = ::pread(source, buffer.data(), want, static_cast<off_t>(copied));
    if (got < 0) {
      if (errno == EINTR) continue;
      return fail(os_error_text(errno));
    }
    // The source ended before the cap; the smaller count is how a caller can tell.
    if (got == 0) break;
    if (auto written =
            write_all(destination, std::string_view(buffer.data(), static_cast<std::size_t>(got)));
        !written) {
      return fail(written.error());
    }
    digest.update(std::string_view(buffer.data(), static_cast<std::size_t>(got)));
    copied += static_cast<std::uint64_t>(got);
  }
  return copied;
}

Status flush_to_device(int fd) {
  while (::fsync(fd) != 0) {
    if (errno != EINTR) return fail(os_error_text(errno));
  }
  return {};
}

Status close_file(UniqueFd& fd) {
  // On Linux the descriptor is released even when close is interrupted, so EINTR is not reported
  // as a failure.
  if (fd.reset() != 0 && errno != EINTR) return fail(os_error_text(errno));
  return {};
}

Result<std::string> sha256_fd_hex(int fd) {
  std::vector<char> buffer(kCopyPieceBytes, '\0');
  Sha256 digest;
  std::uint64_t offset = 0;
  for (;;) {
    const ssize_t got = ::pread(fd, buffer.data(), buffer.size(), static_cast<off_t>(offset));
    if (got < 0) {
      if (errno == EINTR) continue;
      return fail(os_error_text(errno));
    }
    if (got == 0) break;
    digest.update(std::string_view(buffer.data(), static_cast<std::size_t>(got)));
    offset += static_cast<std::uint64_t>(got);
  }
  return digest.hex_digest();
}

Result<std::string> sha256_file_hex(const std::filesystem::path& path) {
  // O_NONBLOCK keeps the open from waiting on a FIFO without a writer, and O_NOCTTY keeps a
  // terminal from becoming the controlling one.
  UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
  if (!fd.valid()) return fail(os_error_text(errno));
  return sha256_fd_hex(fd.get());
}

}  // namespace kestu::commands
