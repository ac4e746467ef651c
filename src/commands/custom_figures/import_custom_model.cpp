#include "commands/custom_figures/figure_ids.h"
#include "commands/custom_figures/file_copy.h"
#include "commands/custom_figures/glb_inspect.h"
#include "commands/custom_figures/import_commands.h"
#include "commands/custom_figures/source_file.h"
#include "commands/custom_figures/staging_folder.h"
#include "commands/custom_figures/store_paths.h"
#include "common/timestamp.h"

namespace kestu::commands {

namespace {

std::string join_errors(const std::vector<std::string>& errors) {
  std::string out;
  for (std::size_t i = 0; i < errors.size(); ++i) {
    if (i > 0) out += "; ";
    out += errors[i];
  }
  return out;
}

}  // namespace

Result<PreparedImportResult> import_custom_model(shell::AppHandle& app,
                                                 const std::string& source_path) {
  const std::filesystem::path source_file(source_path);
  if (!has_extension(source_file, "glb")) return fail("Select a .glb file");
  // The source is opened once: the inspection, the size and the copy all read this descriptor,
  // so a file swapped at that path after the check is never what gets copied.
  auto source = open_regular_file(source_file);
  if (!source) return fail(source.error());
  auto inspection = inspect_glb_descriptor(source->fd.get(), source->size);
  if (!inspection) return fail(inspection.error());
  if (refuses_import(inspection->classification)) {
    return fail("The selected GLB cannot be imported: " + join_errors(inspection->errors));
  }

  auto root = custom_models_root(app);
  if (!root) return fail(root.error());
  auto operation_id = new_operation_id();
  if (!operation_id) return fail(operation_id.error());
  auto proposed_id = new_custom_figure_id();
  if (!proposed_id) return fail(proposed_id.error());
  auto staging = StagingFolder::create(*root, *operation_id);
  if (!staging) return fail(staging.error());

  const std::filesystem::path staged_model = *staging / kModelFile;
  auto staged = create_new_file(staged_model);
  if (!staged) return fail(staged.error());
  Sha256 digest;
  // One byte beyond the limit is enough for the staged inspection to refuse a source that grew.
  auto copied = copy_capped(source->fd.get(), staged->get(), kGlbImportLimitBytes + 1, digest);
  if (!copied) return fail(copied.error());
  if (auto flushed = flush_to_device(staged->get()); !flushed) return fail(flushed.error());
  const std::string sha256 = digest.hex_digest();
  if (auto closed = close_file(*staged); !closed) return fail(closed.error());
  source->fd.reset();

  auto staged_inspection = inspect_glb_file(staged_model);
  if (!staged_inspection) return fail(staged_inspection.error());
  if (refuses_import(staged_inspection->classification)) {
    return fail("Staged GLB failed verification");
  }

  PreparedImportMetadata metadata{
      .operationId = *operation_id,
      .proposedId = *proposed_id,
      .sourceFileName = utf8_file_name(source_file).value_or(std::string(kModelFile)),
      .bytes = staged_inspection->bytes,
      .sha256 = sha256,
      .importedAt = now_timestamp(),
      .inspection = clone_glb_inspection(*staged_inspection),
      .packageThumbnailFile = std::nullopt,
  };
  if (auto written = write_prepared_import_metadata(*staging / kPreparedImportFile, metadata);
      !written) {
    return fail(written.error());
  }
  staging->keep();
  return PreparedImportResult{
      .operationId = metadata.operationId,
      .proposedId = metadata.proposedId,
      .sourceFileName = metadata.sourceFileName,
      .stagingModelPath = staged_model,
      .sha256 = metadata.sha256,
      .inspection = std::move(*staged_inspection),
      .suggestedName = std::nullopt,
      .suggestedDescription = std::nullopt,
      .suggestedDisplayConfig = std::nullopt,
  };
}

}  // namespace kestu::commands
