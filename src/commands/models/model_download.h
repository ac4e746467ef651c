#pragma once
// The verified download of one model file into models/<id>/model.glb.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <stop_token>
#include <string>
#include <vector>

#include "commands/models/active_downloads.h"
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

// For tests only: the hooks of every later download that is given none (the command level, the
// test host); nullopt clears them. The application never calls this.
void use_download_test_hooks(std::optional<DownloadTestHooks> hooks);

// Fetches `request.url` (https, official host only), streams it into "model.glb.download" while
// hashing it, checks size and digest, installs it as "model.glb", records the version, and
// answers the installed path. One transfer per id runs at a time: a call for an id that is
// being downloaded joins that transfer, gets its progress from then on and its answer. When
// `stop` is signalled, the transfer is abandoned and its temporary file removed. Blocking:
// callers run it on a task thread.
Result<std::filesystem::path> download_model(shell::AppHandle& app, const DownloadRequest& request,
                                             const ProgressSink& progress, std::stop_token stop,
                                             const DownloadTestHooks* hooks = nullptr);

}  // namespace kestu::commands
