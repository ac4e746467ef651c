#include <sys/stat.h>

#include <cerrno>
#include <system_error>

#include "commands/custom_figures/change_event.h"
#include "commands/custom_figures/figure_ids.h"
#include "commands/custom_figures/store_commands.h"
#include "commands/custom_figures/store_paths.h"
#include "common/file_io.h"

namespace kestu::commands {

Status delete_custom_figure(shell::AppHandle& app, const std::string& id) {
  if (auto valid = validate_custom_figure_id(id); !valid) return valid;
  auto root = custom_models_root(app);
  if (!root) return fail(root.error());
  const auto folder = *root / id;

  // Only "nothing there" counts as already deleted; any other failure to look is reported,
  // so a figure that could not even be examined is never answered as gone.
  struct stat info {};
  if (::lstat(folder.c_str(), &info) != 0) {
    if (errno == ENOENT) return {};
    return fail(os_error_text(errno));
  }
  // remove_all judges the entry itself: a link is unlinked, never followed.
  std::error_code error;
  std::filesystem::remove_all(folder, error);
  if (error) return fail(os_error_text(error.value()));
  // The figure is gone: the windows must hear of it even if the flush fails.
  sync_directory_after_change(*root);
  emit_custom_figures_changed(app);
  return {};
}

}  // namespace kestu::commands
