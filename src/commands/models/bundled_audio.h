#pragma once
// Paths of the background-music tracks shipped in the resources.
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "common/result.h"
#include "shell/app_handle.h"

namespace kestu::commands {

inline constexpr std::array<std::string_view, 10> kBundledAudioTracks = {
    "track-01.mp3", "track-02.mp3", "track-03.mp3", "track-04.mp3", "track-05.mp3",
    "track-06.mp3", "track-07.mp3", "track-08.mp3", "track-09.mp3", "track-10.mp3"};

// <resources>/audio/bgm_candidates/<track>, or null when the file is missing. Only a name of
// the table reaches the file system.
Result<std::optional<std::string>> get_bundled_audio_path(shell::AppHandle& app,
                                                          const std::string& track_id);

}  // namespace kestu::commands
