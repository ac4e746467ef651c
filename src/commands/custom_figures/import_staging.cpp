/*
 * Brackets a staged import: one function makes the ids and the folder, the other records the
 * metadata and keeps the folder. Between the two calls the caller fills the folder, which is
 * removed again if the second is never reached or fails to write.
 */
#include "commands/custom_figures/import_staging.h"

#include "commands/custom_figures/figure_ids.h"
#include "commands/custom_figures/store_paths.h"

namespace kestu::commands {

// The folder is created last, so a failure to get either id leaves no staging folder to remove.
Result<StagedImport> begin_staged_import(shell::AppHandle& app) {
  auto root = custom_models_root(app);
  if (!root) return fail(root.error());
  auto operation_id = new_operation_id();
  if (!operation_id) return fail(operation_id.error());
  auto proposed_id = new_custom_figure_id();
  if (!proposed_id) return fail(proposed_id.error());
  auto folder = StagingFolder::create(*root, *operation_id);
  if (!folder) return fail(folder.error());
  return StagedImport{
      .operation_id = std::move(*operation_id),
      .proposed_id = std::move(*proposed_id),
      .folder = std::move(*folder),
  };
}

Result<PreparedImportResult> keep_staged_import(StagingFolder& folder,
                                                const PreparedImportMetadata& metadata,
                                                std::filesystem::path model_path,
                                                CustomGlbInspection inspection,
                                                ImportSuggestions suggestions) {
  // Must precede keep(): if the write fails, the folder is still unkept and goes away with its
  // owner, so no kept folder lacks its metadata.
  if (auto written = write_prepared_import_metadata(folder / kPreparedImportFile, metadata);
      !written) {
    return fail(written.error());
  }
  folder.keep();
  return PreparedImportResult{
      .operationId = metadata.operationId,
      .proposedId = metadata.proposedId,
      .sourceFileName = metadata.sourceFileName,
      .stagingModelPath = std::move(model_path),
      .sha256 = metadata.sha256,
      .inspection = std::move(inspection),
      .suggestedName = std::move(suggestions.name),
      .suggestedDescription = std::move(suggestions.description),
      .suggestedDisplayConfig = std::move(suggestions.display_config),
  };
}

// The separator goes before each item but the first: "a" and "b" give "a; b", and an empty list
// gives an empty text.
std::string join_inspection_errors(const std::vector<std::string>& errors) {
  std::string out;
  for (std::size_t i = 0; i < errors.size(); ++i) {
    if (i > 0) out += "; ";
    out += errors[i];
  }
  return out;
}

}  // namespace kestu::commands
