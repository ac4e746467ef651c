#include "commands/custom_figures/figure_ids.h"
#include "commands/custom_figures/import_commands.h"
#include "commands/custom_figures/store_paths.h"
#include "common/file_io.h"

namespace kestu::commands {

Status cancel_custom_model_import(shell::AppHandle& app, const std::string& operation_id) {
  if (auto valid = validate_operation_id(operation_id); !valid) return fail(valid.error());
  auto root = custom_models_root(app);
  if (!root) return fail(root.error());
  const std::filesystem::path folder = staging_root(*root) / operation_id;
  std::error_code error;
  (void)std::filesystem::status(folder, error);
  if (error) return {};  // nothing staged under that id
  // remove_all removes a link placed there, never what it points to.
  std::filesystem::remove_all(folder, error);
  if (error) return fail(os_error_text(error.value()));
  return {};
}

}  // namespace kestu::commands
