/*
 * Turns the given string into a filesystem path and answers whatever the path-based inspection
 * answers, errors included; the app handle is not used.
 */
#include "commands/custom_figures/inspect_source_command.h"

#include "commands/custom_figures/glb_inspect.h"

namespace kestu::commands {

Result<CustomGlbInspection> inspect_custom_model_source(shell::AppHandle&,
                                                        const std::string& source_path) {
  return inspect_custom_model_source_path(std::filesystem::path(source_path));
}

}  // namespace kestu::commands
