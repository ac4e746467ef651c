#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <iostream>

#include "commands/custom_figures/change_event.h"
#include "commands/custom_figures/figure_ids.h"
#include "commands/custom_figures/import_commands.h"
#include "commands/custom_figures/metadata_checks.h"
#include "commands/custom_figures/store_paths.h"
#include "common/file_io.h"
#include "common/file_system_calls.h"
#include "common/timestamp.h"

namespace kestu::commands {

namespace {

// Moves the staging folder into place in one rename that never replaces an existing entry
// (a plain rename would silently replace an empty folder). Where the file system refuses
// RENAME_NOREPLACE, the figure's folder is taken by creating it exclusively (EEXIST: taken, as
// the refused rename would have said) and the staging folder renamed over that empty folder of
// our own, which replaces it in one step.
Status rename_into_place(const std::filesystem::path& from, const std::filesystem::path& to) {
  if (file_system_calls().rename_noreplace(from.c_str(), to.c_str()) == 0) return {};
  if (errno != EINVAL) return fail(os_error_text(errno));
  if (::mkdir(to.c_str(), 0777) != 0) return fail(os_error_text(errno));
  if (::rename(from.c_str(), to.c_str()) != 0) {
    const int error = errno;
    ::rmdir(to.c_str());  // the id stays free for the next commit of this import
    return fail(os_error_text(error));
  }
  return {};
}

}  // namespace

Result<CustomFigureRecord> save_custom_figure_metadata(shell::AppHandle& app,
                                                       const std::string& operation_id,
                                                       const std::string& name,
                                                       const std::string& description,
                                                       const nlohmann::json& display_config) {
  if (auto valid = validate_operation_id(operation_id); !valid) return fail(valid.error());
  if (auto valid = validate_figure_metadata(name, description, display_config); !valid) {
    return fail(valid.error());
  }
  auto root = custom_models_root(app);
  if (!root) return fail(root.error());
  const std::filesystem::path staging = staging_root(*root) / operation_id;
  if (auto checked = check_store_folder(staging); !checked) return fail(checked.error());
  auto text = read_regular_file(staging / kPreparedImportFile, kPreparedImportMaxBytes);
  if (!text) return fail(text.error());
  auto prepared = deserialize_prepared_import_metadata(*text);
  if (!prepared) return fail(prepared.error());
  if (prepared->operationId != operation_id) {
    return fail("Prepared import metadata does not match the operation");
  }
  if (auto valid = validate_custom_figure_id(prepared->proposedId); !valid) {
    return fail(valid.error());
  }
  const std::filesystem::path figure_folder = *root / prepared->proposedId;
  std::error_code error;
  (void)std::filesystem::status(figure_folder, error);
  if (!error) return fail("A custom figure with this ID already exists");

  CustomFigureRecord record{
      .schemaVersion = kCustomFigureSchemaVersion,
      .id = prepared->proposedId,
      .name = std::string(trim_text_field(name)),
      .description = std::string(trim_text_field(description)),
      .sourceFileName = prepared->sourceFileName,
      .bytes = prepared->bytes,
      .sha256 = prepared->sha256,
      .importedAt = prepared->importedAt,
      .updatedAt = now_timestamp(),
      .displayConfig = display_config,
      .thumbnailFile = prepared->packageThumbnailFile,
  };
  if (auto written = write_custom_figure_record(staging / kFigureRecordFile, record); !written) {
    return fail(written.error());
  }
  // "prepared.json" goes only once the figure is in place: a failed rename leaves an import
  // that can still be committed (or cancelled).
  if (auto moved = rename_into_place(staging, figure_folder); !moved) return fail(moved.error());
  if (::unlink((figure_folder / kPreparedImportFile).c_str()) != 0) {
    // The figure is committed either way; a stale prepared.json in its folder is read by nothing.
    std::cerr << "Failed to remove " << kPreparedImportFile << " of " << record.id << ": "
              << os_error_text(errno) << "\n";
  }
  sync_directory_after_change(*root);
  emit_custom_figures_changed(app);
  return record;
}

}  // namespace kestu::commands
