#pragma once
// The per-user folder below which the native side keeps every file of its own.
#include <filesystem>

#include "common/result.h"
#include "shell/app_handle.h"

namespace shell {

// Resolves the app data directory and creates it (with its parents) when it is missing.
Result<std::filesystem::path> ensure_app_data_dir(AppHandle& app);

}  // namespace shell
