/*
 * Carries termination signals out of the handler through a pipe to a watcher thread, which runs
 * the callback where ordinary code is allowed.
 */
#include "shell/termination_signals.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>

namespace shell {

namespace {

// The count must match the previous_ array, which has three entries.
constexpr std::array kSignals{SIGTERM, SIGINT, SIGHUP};
constexpr char kSignalled = 's';
constexpr char kStop = 'q';

// The handler may only do async-signal-safe work: it writes one byte to the watcher's pipe.
int g_wake_fd = -1;

void on_termination_signal(int) {
  // The interrupted code may be about to read errno, which write() can change.
  const int saved = errno;
  if (g_wake_fd >= 0) (void)::write(g_wake_fd, &kSignalled, 1);
  errno = saved;
}

}  // namespace

TerminationSignals::TerminationSignals(std::function<void()> on_signal) {
  int fds[2];
  // A second instance while one is active installs nothing, and its destructor does nothing.
  if (g_wake_fd >= 0 || ::pipe2(fds, O_CLOEXEC) != 0) return;
  g_wake_fd = fds[1];
  watcher_ = std::thread([read_fd = fds[0], on_signal = std::move(on_signal)] {
    char byte = 0;
    for (;;) {
      const ssize_t got = ::read(read_fd, &byte, 1);
      if (got < 0 && errno == EINTR) continue;
      if (got != 1 || byte == kStop) break;
      on_signal();
    }
    ::close(read_fd);
  });
  struct sigaction action {};
  action.sa_handler = on_termination_signal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (std::size_t i = 0; i < kSignals.size(); ++i) {
    ::sigaction(kSignals[i], &action, &previous_[i]);
  }
  installed_ = true;
}

TerminationSignals::~TerminationSignals() {
  if (!installed_) return;
  // Handlers go back first, then the watcher is stopped and joined, and only then is the write end
  // closed.
  for (std::size_t i = 0; i < kSignals.size(); ++i)
    ::sigaction(kSignals[i], &previous_[i], nullptr);
  (void)::write(g_wake_fd, &kStop, 1);
  watcher_.join();
  ::close(g_wake_fd);
  g_wake_fd = -1;
}

}  // namespace shell
