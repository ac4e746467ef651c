/*
 * Declares the entry point that takes a model's location as a string and answers its inspection or
 * an error.
 */
#pragma once
// Command `inspect_custom_model_source`.
#include <string>

#include "commands/custom_figures/glb_inspection.h"
#include "shell/app_handle.h"

namespace kestu::commands {

Result<CustomGlbInspection> inspect_custom_model_source(shell::AppHandle& app,
                                                        const std::string& source_path);

}  // namespace kestu::commands
