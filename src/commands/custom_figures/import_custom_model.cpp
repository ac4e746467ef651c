#include "commands/custom_figures/file_copy.h"
#include "commands/custom_figures/glb_inspect.h"
#include "commands/custom_figures/import_commands.h"
#include "commands/custom_figures/import_staging.h"
#include "commands/custom_figures/inspection_texts.h"
#include "commands/custom_figures/source_file.h"
#include "commands/custom_figures/store_paths.h"
#include "common/timestamp.h"

namespace kestu::commands {

namespace {

constexpr const char* kCannotImport = "The selected GLB cannot be imported: ";

}  // namespace

Result<PreparedImportResult> import_custom_model(shell::AppHandle& app,
                                                 const std::string& source_path) {
  const std::filesystem::path source_file(source_path);
  if (!has_extension(source_file, "glb")) return fail("Select a .glb file");
  // The source is opened once: the inspection, the size and the copy all read this descriptor,
  // so a file swapped at that path after the inspection is never what gets copied.
  auto source = open_regular_file(source_file);
  if (!source) return fail(source.error());
  // A source the inspection refuses is refused before anything is created or copied.
  auto source_inspection = inspect_glb_descriptor(source->fd.get(), source->size);
  if (!source_inspection) return fail(source_inspection.error());
  if (refuses_import(source_inspection->classification)) {
    return fail(bounded_error_text(std::string(kCannotImport) +
                                   join_inspection_errors(source_inspection->errors)));
  }

  auto staging = begin_staged_import(app);
  if (!staging) return fail(staging.error());

  const std::filesystem::path staged_model = staging->folder / kModelFile;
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

  // The copy is what the figure will be: inspected again, since the source may have changed
  // between its inspection and the copy.
  auto staged_inspection = inspect_glb_file(staged_model);
  if (!staged_inspection) return fail(staged_inspection.error());
  if (refuses_import(staged_inspection->classification)) {
    return fail("Staged GLB failed verification");
  }

  PreparedImportMetadata metadata{
      .operationId = staging->operation_id,
      .proposedId = staging->proposed_id,
      .sourceFileName = utf8_file_name(source_file).value_or(std::string(kModelFile)),
      .bytes = staged_inspection->bytes,
      .sha256 = sha256,
      .importedAt = now_timestamp(),
      .inspection = clone_glb_inspection(*staged_inspection),
      .packageThumbnailFile = std::nullopt,
  };
  return keep_staged_import(staging->folder, metadata, staged_model, std::move(*staged_inspection));
}

}  // namespace kestu::commands
