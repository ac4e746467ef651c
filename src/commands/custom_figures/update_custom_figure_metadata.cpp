/*
 * Changes the name, description and display settings of a stored figure. The arguments are checked
 * before the store is touched; then the whole record is read, the edited fields are replaced in
 * memory and the record is written back, so the other fields carry over. The change event follows
 * only a successful write.
 */
#include "commands/custom_figures/change_event.h"
#include "commands/custom_figures/figure_ids.h"
#include "commands/custom_figures/metadata_checks.h"
#include "commands/custom_figures/metadata_commands.h"
#include "commands/custom_figures/store_paths.h"
#include "common/timestamp.h"

namespace kestu::commands {

Result<CustomFigureRecord> update_custom_figure_metadata(shell::AppHandle& app,
                                                         const std::string& id,
                                                         const std::string& name,
                                                         const std::string& description,
                                                         const nlohmann::json& displayConfig) {
  if (auto valid = validate_custom_figure_id(id); !valid) return fail(valid.error());
  if (auto valid = validate_figure_metadata(name, description, displayConfig); !valid) {
    return fail(valid.error());
  }
  auto root = custom_models_root(app);
  if (!root) return fail(root.error());
  const auto folder = *root / id;
  // Has to precede the read, as both the read and the write below go through this folder.
  if (auto checked = check_store_folder(folder); !checked) return fail(checked.error());
  const auto record_path = folder / kFigureRecordFile;
  // A figure whose record cannot be read is refused here; no fresh record is made up for it.
  auto record = read_custom_figure_record(record_path);
  if (!record) return fail(record.error());

  record->name = std::string(trim_text_field(name));
  record->description = std::string(trim_text_field(description));
  record->displayConfig = displayConfig;
  record->updatedAt = now_timestamp();
  if (auto written = write_custom_figure_record(record_path, *record); !written) {
    return fail(written.error());
  }
  emit_custom_figures_changed(app);
  return record;
}

}  // namespace kestu::commands
