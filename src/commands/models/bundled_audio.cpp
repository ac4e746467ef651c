/*
 * Finds a music track shipped with the app: the name must be in the table, then the file must
 * exist.
 */
#include "commands/models/bundled_audio.h"

#include <sys/stat.h>

#include <algorithm>

#include "common/utf8.h"

namespace kestu::commands {

Result<std::optional<std::string>> get_bundled_audio_path(shell::AppHandle& app,
                                                          const std::string& track_id) {
  auto resources = app.resource_dir();
  if (!resources) return fail(resources.error());
  // The whole name must match, so "../track-01.mp3" is refused before a path is built.
  if (std::ranges::find(kBundledAudioTracks, track_id) == kBundledAudioTracks.end()) {
    return fail("Unknown bundled background music track");
  }
  const auto path = *resources / "audio" / "bgm_candidates" / track_id;
  struct stat info {};
  // Any failure of stat answers null, not an error.
  if (::stat(path.c_str(), &info) != 0) return std::optional<std::string>();
  return std::optional<std::string>(path_text(path));
}

}  // namespace kestu::commands
