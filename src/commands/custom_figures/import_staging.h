#pragma once
// The start and the end that the GLB import and the package import share: a fresh operation
// with its staging folder, and the staged state written down and answered.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "commands/custom_figures/glb_inspection.h"
#include "commands/custom_figures/prepared_import.h"
#include "commands/custom_figures/staging_folder.h"
#include "common/result.h"
#include "shell/app_handle.h"

namespace kestu::commands {

struct StagedImport {
  std::string operation_id;
  std::string proposed_id;
  StagingFolder folder;  // removed again unless the import is kept
};

// New operation and figure ids, and <store>/.staging/<operation id> created for them.
Result<StagedImport> begin_staged_import(shell::AppHandle& app);

// What a figure package suggests for the new figure; a bare GLB file suggests nothing.
struct ImportSuggestions {
  std::optional<std::string> name;
  std::optional<std::string> description;
  std::optional<nlohmann::json> display_config;
};

// Writes "prepared.json" from metadata, keeps the staging folder and answers the staged import
// whose model lies at model_path.
Result<PreparedImportResult> keep_staged_import(StagingFolder& folder,
                                                const PreparedImportMetadata& metadata,
                                                std::filesystem::path model_path,
                                                CustomGlbInspection inspection,
                                                ImportSuggestions suggestions = {});

// The inspection's errors as one text, "; " between them (for a refused import's message).
std::string join_inspection_errors(const std::vector<std::string>& errors);

}  // namespace kestu::commands
