/*
 * Takes an advisory flock on a file in the data folder and records in alone_ whether it was
 * exclusive. take() tries for the exclusive lock without waiting and falls back to a shared one
 * that may wait. share() later turns an exclusive hold into a shared one, which lets the waiting
 * instances go on.
 */
#include "main/instance_lock.h"

#include <fcntl.h>
#include <sys/file.h>

#include <cerrno>
#include <iostream>

#include "common/file_io.h"

namespace kestu {

namespace {

// A signal can interrupt a waiting flock with EINTR, which is no failure, so the call is repeated;
// errno is left for the caller.
int lock_file(int fd, int operation) {
  int result = 0;
  while ((result = ::flock(fd, operation)) != 0 && errno == EINTR) {
  }
  return result;
}

}  // namespace

AppDataLock AppDataLock::take(const std::filesystem::path& data_dir) {
  const std::filesystem::path path = data_dir / kInstanceLockFile;
  AppDataLock lock;
  // Close-on-exec: a program started from here (the file manager, the browser) must not keep
  // the lock after this instance has ended.
  lock.fd_ = UniqueFd(::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOCTTY, 0666));
  if (!lock.fd_.valid()) {
    std::cerr << "Failed to open " << path.string() << ": " << os_error_text(errno) << "\n";
    return lock;
  }
  if (lock_file(lock.fd_.get(), LOCK_EX | LOCK_NB) == 0) {
    lock.alone_ = true;
    return lock;
  }
  // Only EWOULDBLOCK means another holder; any other errno skips the shared attempt and is the one
  // reported.
  if (errno != EWOULDBLOCK || lock_file(lock.fd_.get(), LOCK_SH) != 0) {
    std::cerr << "Failed to lock " << path.string() << ": " << os_error_text(errno) << "\n";
    lock.fd_.reset();
  }
  return lock;
}

void AppDataLock::share() {
  // Makes repeated calls harmless; past it fd_ is valid, since alone_ is set only after a
  // successful lock.
  if (!alone_) return;
  alone_ = false;
  if (lock_file(fd_.get(), LOCK_SH) != 0) {
    std::cerr << "Failed to share the instance lock: " << os_error_text(errno) << "\n";
  }
}

}  // namespace kestu
