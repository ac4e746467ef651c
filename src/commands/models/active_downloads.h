#pragma once
// The downloads running now, one per model folder. A second call for a folder that is being
// downloaded joins the running transfer instead of starting another: it gets the progress from
// then on and the same answer, and the folder's temporary file keeps a single writer.
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stop_token>
#include <vector>

#include "common/result.h"

namespace kestu::commands {

// Receives the percentage received, from the thread that runs the transfer.
using ProgressSink = std::function<void(double percent)>;

using DownloadAnswer = Result<std::filesystem::path>;

// One transfer and everyone waiting for it.
class RunningDownload {
 public:
  // Hands the value to every caller, in the order the values come.
  void progress(double percent);
  // Adds a caller; when progress has been sent already, it gets the latest value at once.
  void add_caller(ProgressSink sink);
  void finish(DownloadAnswer answer);
  // The answer once the transfer has ended; nullopt when `stop` came first.
  std::optional<DownloadAnswer> wait(std::stop_token stop);

 private:
  std::mutex mutex_;
  std::condition_variable_any ended_;
  std::vector<ProgressSink> sinks_;
  std::optional<double> last_;
  std::optional<DownloadAnswer> answer_;
};

// A caller's place in the download of one folder: either it runs the transfer (`leads`) and must
// end it with `end`, or it waits for the one that does.
class DownloadTurn {
 public:
  static DownloadTurn join(const std::filesystem::path& folder, ProgressSink sink);
  DownloadTurn(DownloadTurn&& other) noexcept = default;
  DownloadTurn& operator=(DownloadTurn&&) = delete;
  DownloadTurn(const DownloadTurn&) = delete;
  // A leader that never called `end` (it threw) answers its waiters with a failure.
  ~DownloadTurn();

  bool leads() const { return leads_; }
  RunningDownload& download() { return *download_; }
  // Forgets the folder, so the next call starts afresh, then answers every caller.
  void end(const DownloadAnswer& answer);

 private:
  DownloadTurn(std::filesystem::path folder, std::shared_ptr<RunningDownload> download, bool leads)
      : folder_(std::move(folder)), download_(std::move(download)), leads_(leads) {}

  std::filesystem::path folder_;
  std::shared_ptr<RunningDownload> download_;
  bool leads_ = false;
  bool ended_ = false;
};

}  // namespace kestu::commands
