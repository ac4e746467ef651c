#pragma once
// The settings file: the front end's settings object, stored and handed back unread.
#include <nlohmann/json.hpp>

#include "common/result.h"
#include "shell/app_handle.h"

namespace kestu::commands {

inline constexpr const char* kSettingsFileName = "app_settings.json";

// Stores any JSON value as compact JSON with sorted keys; answers null.
Status save_app_settings(shell::AppHandle& app, const nlohmann::json& settings);

// The stored value, or null when there is no file.
Result<nlohmann::json> load_app_settings(shell::AppHandle& app);

}  // namespace kestu::commands
