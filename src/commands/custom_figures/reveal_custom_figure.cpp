#include <system_error>

#include "commands/custom_figures/figure_ids.h"
#include "commands/custom_figures/store_commands.h"
#include "commands/custom_figures/store_paths.h"

namespace kestu::commands {

Status reveal_custom_figure(shell::AppHandle& app, const std::string& id) {
  if (auto valid = validate_custom_figure_id(id); !valid) return valid;
  auto root = custom_models_root(app);
  if (!root) return fail(root.error());
  const auto model = *root / id / kModelFile;
  std::error_code error;
  (void)std::filesystem::status(model, error);
  if (error) return fail("Custom figure model is missing");
  // The shell starts the file manager from an argument vector and does not wait for it.
  return app.reveal_item(model);
}

}  // namespace kestu::commands
