/*
 * Adapts the blocking model download to the page: the arguments become one request, percentages
 * become channel messages, and the installed path becomes text.
 */
#include "commands/models/download_model_asset.h"

#include "commands/models/model_download.h"
#include "common/utf8.h"

namespace kestu::commands {

// A transfer whose total size is unknown reports just the closing 100.
void send_download_progress(const shell::Channel& channel, double percent) {
  channel.send(nlohmann::json{{"progress", percent}});
}

Result<std::string> download_model_asset(shell::AppHandle& app, const std::string& pet_id,
                                         const std::string& url,
                                         const std::optional<std::string>& version,
                                         const std::optional<std::string>& expected_sha256,
                                         std::optional<uint64_t> expected_bytes,
                                         const shell::Channel& on_progress, std::stop_token stop) {
  const DownloadRequest request{pet_id, url, version, expected_sha256, expected_bytes};
  // The sink holds its own copy of the channel, so it does not depend on this call's reference.
  // The request stays alive in this frame while download_model blocks.
  auto installed = download_model(
      app, request, [on_progress](double percent) { send_download_progress(on_progress, percent); },
      std::move(stop));
  if (!installed) return fail(installed.error());
  return path_text(*installed);
}

}  // namespace kestu::commands
