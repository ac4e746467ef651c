/*
 * Finds the paths of a stored figure's model and thumbnail. Both lookups check the id before
 * joining it to the store's root, and answer an empty optional when the file is not there. The
 * model has a fixed name, while the thumbnail's comes from the figure's record, so only that
 * lookup reads the record and can fail on it.
 */
#include <system_error>

#include "commands/custom_figures/custom_figure_record.h"
#include "commands/custom_figures/figure_ids.h"
#include "commands/custom_figures/store_commands.h"
#include "commands/custom_figures/store_paths.h"
#include "commands/custom_figures/thumbnail_image.h"
#include "common/utf8.h"

namespace kestu::commands {

namespace fs = std::filesystem;

namespace {

std::optional<std::string> regular_file_text(const fs::path& path) {
  std::error_code error;
  // The error is dropped, so a missing file, a folder and a failed look all give nullopt.
  if (!fs::is_regular_file(path, error)) return std::nullopt;
  return path_text(path);
}

}  // namespace

Result<std::optional<std::string>> get_custom_model_path(shell::AppHandle& app,
                                                         const std::string& id) {
  if (auto valid = validate_custom_figure_id(id); !valid) return fail(valid.error());
  auto root = custom_models_root(app);
  if (!root) return fail(root.error());
  return regular_file_text(*root / id / kModelFile);
}

Result<std::optional<std::string>> get_custom_thumbnail_path(shell::AppHandle& app,
                                                             const std::string& id) {
  if (auto valid = validate_custom_figure_id(id); !valid) return fail(valid.error());
  auto root = custom_models_root(app);
  if (!root) return fail(root.error());
  const fs::path folder = *root / id;
  if (auto checked = check_store_folder(folder); !checked) return fail(checked.error());
  auto record = read_custom_figure_record(folder / kFigureRecordFile);
  if (!record) return fail(record.error());
  // The parser takes this name as it stands, so it is checked before it becomes part of a path.
  if (!record->thumbnailFile || !is_thumbnail_file_name(*record->thumbnailFile)) {
    return std::optional<std::string>{};
  }
  return regular_file_text(folder / *record->thumbnailFile);
}

}  // namespace kestu::commands
