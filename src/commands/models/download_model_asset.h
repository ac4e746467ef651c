#pragma once
// The model download as the page calls it, with progress over the caller's channel.
#include <cstdint>
#include <optional>
#include <stop_token>
#include <string>

#include "common/result.h"
#include "shell/app_handle.h"
#include "shell/channel.h"

namespace kestu::commands {

// Sends {"progress": percent} on the channel; the download goes on whatever becomes of it.
void send_download_progress(const shell::Channel& channel, double percent);

// Runs on a task thread (the only command that does); answers the installed model's path. A
// call for an id that is being downloaded joins that download. `stop`: the application is ending.
Result<std::string> download_model_asset(shell::AppHandle& app, const std::string& pet_id,
                                         const std::string& url,
                                         const std::optional<std::string>& version,
                                         const std::optional<std::string>& expected_sha256,
                                         std::optional<uint64_t> expected_bytes,
                                         const shell::Channel& on_progress,
                                         std::stop_token stop = {});

}  // namespace kestu::commands
