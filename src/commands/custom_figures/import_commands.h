#pragma once
// Commands of the staged import: stage a GLB file, commit a staged import as a new figure, or
// discard it. The package import (package_commands.h) ends in the same staged state.
#include <string>

#include <nlohmann/json.hpp>

#include "commands/custom_figures/custom_figure_record.h"
#include "commands/custom_figures/prepared_import.h"
#include "shell/app_handle.h"

namespace kestu::commands {

Result<PreparedImportResult> import_custom_model(shell::AppHandle& app,
                                                 const std::string& source_path);

Result<CustomFigureRecord> save_custom_figure_metadata(shell::AppHandle& app,
                                                       const std::string& operation_id,
                                                       const std::string& name,
                                                       const std::string& description,
                                                       const nlohmann::json& display_config);

Status cancel_custom_model_import(shell::AppHandle& app, const std::string& operation_id);

}  // namespace kestu::commands
