#pragma once
// The folder of downloaded models below the app data directory.
#include <filesystem>

#include "common/result.h"
#include "shell/app_handle.h"

namespace kestu::commands {

// Resolves <app data>/models and creates it with its parents when missing. An existing entry of
// that name is answered without asking what it is. Safe from any thread.
Result<std::filesystem::path> ensure_models_dir(shell::AppHandle& app);

// Creates `path` with its parents unless its metadata can already be read.
Status ensure_directory(const std::filesystem::path& path);

}  // namespace kestu::commands
