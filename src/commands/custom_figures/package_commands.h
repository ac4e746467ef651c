#pragma once
// Commands of the figure package: export a custom figure, and import a package into staging.
#include <string>

#include "commands/custom_figures/prepared_import.h"
#include "shell/app_handle.h"

namespace kestu::commands {

// Answers the destination path as given, once the package is in place.
Result<std::string> export_custom_figure_package(shell::AppHandle& app, const std::string& id,
                                                 const std::string& destination_path);

Result<PreparedImportResult> import_custom_figure_package(shell::AppHandle& app,
                                                          const std::string& package_path);

}  // namespace kestu::commands
