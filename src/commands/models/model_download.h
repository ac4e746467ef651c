#pragma once
// The verified download of one model file into models/<id>/model.glb.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "common/result.h"
#include "shell/app_handle.h"

namespace kestu::commands {

struct DownloadRequest {
  std::string pet_id;
  std::string url;
  std::optional<std::string> version;
  std::optional<std::string> expected_sha256;
  std::optional<uint64_t> expected_bytes;
};

// For tests only: the command never passes these, and nothing from the environment or the
// settings can set them.
struct DownloadTestHooks {
  // Entries for the client's resolve table, "host:port:address".
  std::vector<std::string> resolve;
  // PEM certificates trusted instead of the system's store.
  std::string trusted_ca_pem;
  // How long a transfer may receive nothing before it fails.
  long stall_seconds = 60;
};

// Receives the percentage received, from the download's own thread.
using ProgressSink = std::function<void(double percent)>;

// Fetches `request.url` (https, official host only), streams it into "model.glb.download" while
// hashing it, checks size and digest, installs it as "model.glb", records the version, and
// answers the installed path. At most one download per id runs at a time. Blocking: callers
// run it on a worker thread.
Result<std::filesystem::path> download_model(shell::AppHandle& app, const DownloadRequest& request,
                                             const ProgressSink& progress,
                                             const DownloadTestHooks* hooks = nullptr);

}  // namespace kestu::commands
