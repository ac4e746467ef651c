#pragma once
// Paths of the shipped and the downloaded model file of one figure.
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "common/result.h"
#include "shell/app_handle.h"

namespace kestu::commands {

inline constexpr std::array<std::string_view, 6> kBundledModelIds = {
    "zibbo-01", "zibbo-02", "zibbo-03", "zibbo-04", "zibbo-05", "zibbo-06"};

// <resources>/models/<id>/model.glb, or null when the file is missing.
Result<std::optional<std::string>> get_bundled_model_path(shell::AppHandle& app,
                                                          const std::string& pet_id);

// <app data>/models/<id>/model.glb, or null when it is not downloaded.
Result<std::optional<std::string>> get_local_model_path(shell::AppHandle& app,
                                                        const std::string& pet_id);

}  // namespace kestu::commands
