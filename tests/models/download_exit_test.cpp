// Ending the application while a model downloads: the test host (the whole application on the
// headless backend) runs as a child process, its download held open by the loopback asset host,
// and exit_app or a termination signal arrives meanwhile.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/gate.h"
#include "support/loopback_asset_host.h"
#include "support/scratch_dir.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using kestu::testing::Exchange;
using kestu::testing::Gate;

// The child with a pipe to its standard input; its output is dropped.
class HostProcess {
 public:
  // A failed pipe or spawn leaves pid_ at -1, which started() reports; a test has to check that
  // before it signals the child or writes to it.
  explicit HostProcess(const std::vector<std::string>& args) {
    int in[2];
    // Both ends close when the child starts its program. Otherwise the child would keep a copy of
    // the write end of its own standard input and could not see end of file when the parent closes
    // input_. The duplicate made on STDIN_FILENO does not inherit the flag, so it stays open.
    if (::pipe2(in, O_CLOEXEC) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    std::vector<char*> argv;
    for (const auto& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    // posix_spawn returns an error number and may leave the process id unspecified, so it is put
    // back to -1 for started() and the destructor.
    if (::posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    ::close(in[0]);
    input_ = in[1];
  }
  ~HostProcess() {
    if (input_ >= 0) ::close(input_);
    // Once wait_for has collected the status, the system may give the process id to another
    // process, so the child is killed and reaped only while status_ is empty.
    if (pid_ > 0 && !status_) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
  }

  bool started() const { return pid_ > 0; }
  void signal(int number) { ASSERT_EQ(::kill(pid_, number), 0); }
  void send(const nlohmann::json& line) {
    const std::string text = line.dump() + "\n";
    ASSERT_EQ(::write(input_, text.data(), text.size()), static_cast<ssize_t>(text.size()));
  }
  // The wait status once the child has ended within `limit`.
  std::optional<int> wait_for(std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!status_ && std::chrono::steady_clock::now() < end) {
      int status = 0;
      // With WNOHANG the call returns 0 while the child runs and its id once it has ended. A child
      // can be reaped only once, so the status is kept and a later call returns it at once.
      if (::waitpid(pid_, &status, WNOHANG) == pid_) {
        status_ = status;
      } else {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
      }
    }
    return status_;
  }

 private:
  pid_t pid_ = -1;
  int input_ = -1;
  std::optional<int> status_;
};

// Directories are left out, so an empty models/kestu1 folder still counts as nothing left behind.
// A missing root gives an empty list too.
std::vector<fs::path> files_below(const fs::path& root) {
  std::vector<fs::path> files;
  if (!fs::exists(root)) return files;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    if (!entry.is_directory()) files.push_back(entry.path());
  }
  return files;
}

// How the application is asked to end: its own exit_app command (0), or a signal's number.
class DownloadExit : public ::testing::TestWithParam<int> {};

TEST_P(DownloadExit, EndingDuringADownloadExitsWithZeroAndLeavesNoTemporaryFile) {
  Gate asked;
  Gate release;
  kestu::testing::LoopbackAssetHost host;
  host.server().route("/held", [&](Exchange& e) {
    e.send("HTTP/1.1 200 OK\r\nContent-Length: 10\r\nConnection: close\r\n\r\nheld-");
    asked.open();
    release.wait();
  });
  // Opens the gate on every way out, including a failed assertion, so the handler is free before
  // the server is destroyed. The child is declared later and therefore ends first: the download
  // cannot complete while it still runs.
  const std::unique_ptr<Gate, void (*)(Gate*)> open_on_exit(&release, [](Gate* g) { g->open(); });

  const kestu::testing::ScratchDir scratch;
  const fs::path data = scratch / "data";
  const fs::path ca = scratch.write("ca.pem", host.ca_pem());
  HostProcess child({KESTU_TEST_HOST, "--app-data-dir", data.string(), "--resource-dir",
                     (scratch / "resources").string(), "--download-resolve",
                     host.hooks().resolve.front(), "--download-ca", ca.string()});
  ASSERT_TRUE(child.started());
  child.send(
      {{"id", 1},
       {"window", "main"},
       {"cmd", "download_model_asset"},
       {"args",
        {{"petId", "kestu1"}, {"url", host.url("/held")}, {"onProgress", "__CHANNEL__:1"}}}});
  ASSERT_TRUE(asked.wait_for(std::chrono::minutes(2)));
  const fs::path temporary = data / "models" / "kestu1" / "model.glb.download";
  const auto limit = std::chrono::steady_clock::now() + std::chrono::minutes(2);
  // The server having sent five bytes does not mean the child has written them. Ending it earlier
  // could find no temporary file to remove, and the last check would pass without proving
  // anything.
  while (!fs::exists(temporary) && std::chrono::steady_clock::now() < limit) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  ASSERT_TRUE(fs::exists(temporary));

  if (GetParam() == 0) {
    child.send({{"id", 2}, {"window", "main"}, {"cmd", "exit_app"}});
  } else {
    child.signal(GetParam());
  }
  // The held download never ends by itself: a child that waits for it is still running minutes on.
  const auto status = child.wait_for(std::chrono::minutes(1));
  ASSERT_TRUE(status) << "still running a minute after being asked to end";
  // A signal left to its default action would end the child here as killed. Passing means the
  // application caught the signal and went through its own exit with code 0.
  ASSERT_FALSE(WIFSIGNALED(*status)) << "killed by signal " << WTERMSIG(*status);
  ASSERT_TRUE(WIFEXITED(*status)) << *status;
  EXPECT_EQ(WEXITSTATUS(*status), 0);
  EXPECT_EQ(files_below(data / "models"), std::vector<fs::path>{});
}

// Zero can stand for exit_app because no signal has that number. The names become the last part of
// each test's name, where only letters, digits and underscores are allowed.
INSTANTIATE_TEST_SUITE_P(ByCommandAndSignal, DownloadExit,
                         ::testing::Values(0, SIGTERM, SIGINT, SIGHUP),
                         [](const ::testing::TestParamInfo<int>& param) {
                           switch (param.param) {
                             case SIGTERM:
                               return std::string("Sigterm");
                             case SIGINT:
                               return std::string("Sigint");
                             case SIGHUP:
                               return std::string("Sighup");
                             default:
                               return std::string("ExitApp");
                           }
                         });

}  // namespace
