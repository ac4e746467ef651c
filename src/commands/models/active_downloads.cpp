/*
 * Lets callers that want the same folder share one transfer. The first join adds a map entry and
 * leads; later ones get the same object until end removes the entry and wakes the waiters. A
 * download's mutex may be taken while the map's is held, so the reverse order must not be
 * introduced.
 */
#include "commands/models/active_downloads.h"

#include <map>

namespace kestu::commands {

namespace {

// The one piece of memory the download tasks share.
std::mutex g_mutex;
std::map<std::filesystem::path, std::shared_ptr<RunningDownload>> g_running;

}  // namespace

void RunningDownload::progress(double percent) {
  // The sinks run under this lock: one that called back into the same object would deadlock.
  std::lock_guard lock(mutex_);
  last_ = percent;
  for (const auto& sink : sinks_) sink(percent);
}

void RunningDownload::add_caller(ProgressSink sink) {
  std::lock_guard lock(mutex_);
  if (last_) sink(*last_);
  sinks_.push_back(std::move(sink));
}

void RunningDownload::finish(DownloadAnswer answer) {
  {
    std::lock_guard lock(mutex_);
    answer_ = std::move(answer);
    sinks_.clear();
  }
  ended_.notify_all();
}

std::optional<DownloadAnswer> RunningDownload::wait(std::stop_token stop) {
  std::unique_lock lock(mutex_);
  // An answer already there wins over a stop request, and it stays stored for later waiters.
  if (!ended_.wait(lock, stop, [this] { return answer_.has_value(); })) return std::nullopt;
  return answer_;
}

DownloadTurn DownloadTurn::join(const std::filesystem::path& folder, ProgressSink sink) {
  std::lock_guard lock(g_mutex);
  auto [entry, added] = g_running.try_emplace(folder);
  if (added) entry->second = std::make_shared<RunningDownload>();
  entry->second->add_caller(std::move(sink));
  return DownloadTurn(folder, entry->second, added);
}

DownloadTurn::~DownloadTurn() {
  // A moved-from turn keeps leads_ set, but its null download_ stops it from ending the transfer.
  if (leads_ && !ended_ && download_) end(fail("The download ended unexpectedly"));
}

void DownloadTurn::end(const DownloadAnswer& answer) {
  ended_ = true;
  {
    std::lock_guard lock(g_mutex);
    g_running.erase(folder_);
  }
  download_->finish(answer);
}

}  // namespace kestu::commands
