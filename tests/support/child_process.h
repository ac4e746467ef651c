#pragma once
// Runs part of a test in a forked child, where a crash, a resource limit or another user cannot
// reach the test process. Call it while the test process has no other threads.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <functional>

namespace kestu::testing {

// The child's wait status: it ends with body's answer, or by the signal that ended it.
inline int run_in_child(const std::function<int()>& body) {
  std::fflush(nullptr);  // nothing buffered is written twice
  const pid_t child = ::fork();
  if (child < 0) return -1;
  if (child == 0) ::_exit(body());
  int status = 0;
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  return status;
}

// In the child: files can grow to at most `bytes`, and no core file is written. A write past the
// limit raises SIGXFSZ, which ends the process the way a crash or a kill does.
inline bool limit_file_size(std::uint64_t bytes) {
  const rlimit size{bytes, bytes};
  const rlimit no_core{0, 0};
  return ::setrlimit(RLIMIT_FSIZE, &size) == 0 && ::setrlimit(RLIMIT_CORE, &no_core) == 0;
}

}  // namespace kestu::testing
