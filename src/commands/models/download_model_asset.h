#pragma once
// The model download as the page calls it, with progress over the caller's channel.
#include <cstdint>
#include <optional>
#include <string>

#include "common/result.h"
#include "shell/app_handle.h"
#include "shell/channel.h"

namespace kestu::commands {

// Sends {"progress": percent} on the channel; the download goes on whatever becomes of it.
void send_download_progress(const shell::Channel& channel, double percent);

// Runs on a worker thread (the only command that does); answers the installed model's path.
Result<std::string> download_model_asset(shell::AppHandle& app, const std::string& pet_id,
                                         const std::string& url,
                                         const std::optional<std::string>& version,
                                         const std::optional<std::string>& expected_sha256,
                                         std::optional<uint64_t> expected_bytes,
                                         const shell::Channel& on_progress);

}  // namespace kestu::commands
