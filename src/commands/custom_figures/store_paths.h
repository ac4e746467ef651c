#pragma once
// Layout of the custom-figure store below the app data directory:
//   custom-models/<figure id>/{figure.json, model.glb, thumbnail.<png|jpg|webp>, ...}
//   custom-models/.staging/<operation id>/{model.glb, prepared.json, ...}
#include <filesystem>
#include <string_view>

#include "common/result.h"
#include "shell/app_handle.h"

namespace kestu::commands {

inline constexpr std::string_view kCustomModelsFolder = "custom-models";
inline constexpr std::string_view kStagingFolder = ".staging";
inline constexpr std::string_view kFigureRecordFile = "figure.json";
inline constexpr std::string_view kModelFile = "model.glb";

// The store root. Creates custom-models/.staging with every missing parent each time, so every
// caller may rely on both folders being there. Call it after the command's own argument checks
// and before touching any file.
Result<std::filesystem::path> custom_models_root(shell::AppHandle& app);

inline std::filesystem::path staging_root(const std::filesystem::path& root) {
  return root / kStagingFolder;
}

// Opens a figure's (or staging) folder without following a symbolic link at its place and
// closes it again: a link planted there must not lead reads or writes out of the store. A
// missing folder fails with the file system's description.
Status check_store_folder(const std::filesystem::path& folder);

}  // namespace kestu::commands
