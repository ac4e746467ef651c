/*
 * Turns the record of a staged import into JSON and back, and builds the JSON answer for an
 * import. Writing serialises the record, checks its length and then replaces the file atomically.
 * Reading takes the fields one by one through JsonFields, passes the inspection on to
 * deserialize_glb_inspection and returns the first error instead of a partly filled record.
 */
#include "commands/custom_figures/prepared_import.h"

#include "commands/custom_figures/record_fields.h"
#include "commands/custom_figures/store_json.h"
#include "common/file_io.h"
#include "common/json_text.h"
#include "common/utf8.h"

namespace kestu::commands {

namespace {

nlohmann::ordered_json text_or_null(const std::optional<std::string>& value) {
  return value ? nlohmann::ordered_json(*value) : nlohmann::ordered_json(nullptr);
}

}  // namespace

// These key names are spelled out again in deserialize_prepared_import_metadata. Renaming a
// required one in only one of the two makes records just written fail with "missing field".
nlohmann::ordered_json to_ordered_json(const PreparedImportMetadata& metadata) {
  nlohmann::ordered_json out = nlohmann::ordered_json::object();
  out["operationId"] = metadata.operationId;
  out["proposedId"] = metadata.proposedId;
  out["sourceFileName"] = metadata.sourceFileName;
  out["bytes"] = metadata.bytes;
  out["sha256"] = metadata.sha256;
  out["importedAt"] = metadata.importedAt;
  out["inspection"] = to_ordered_json(metadata.inspection);
  out["packageThumbnailFile"] = text_or_null(metadata.packageThumbnailFile);
  return out;
}

// Differs from the stored record: it adds the staged model's path and the suggestions, and leaves
// out bytes, importedAt and packageThumbnailFile.
nlohmann::ordered_json to_ordered_json(const PreparedImportResult& result) {
  nlohmann::ordered_json out = nlohmann::ordered_json::object();
  out["operationId"] = result.operationId;
  out["proposedId"] = result.proposedId;
  out["sourceFileName"] = result.sourceFileName;
  out["stagingModelPath"] = path_text(result.stagingModelPath);
  out["sha256"] = result.sha256;
  out["inspection"] = to_ordered_json(result.inspection);
  out["suggestedName"] = text_or_null(result.suggestedName);
  out["suggestedDescription"] = text_or_null(result.suggestedDescription);
  // A free-form value: its keys stay sorted as nlohmann::json holds them.
  out["suggestedDisplayConfig"] = result.suggestedDisplayConfig
                                      ? nlohmann::ordered_json(*result.suggestedDisplayConfig)
                                      : nlohmann::ordered_json(nullptr);
  return out;
}

Status write_prepared_import_metadata(const std::filesystem::path& path,
                                      const PreparedImportMetadata& metadata) {
  const std::string text = store_json_text(to_ordered_json(metadata));
  // Measures the finished text, indentation and escapes included. Exactly 67,108,864 bytes still
  // pass. Refusing before the write leaves an earlier record at this path as it was.
  if (text.size() > kPreparedImportMaxBytes) {
    return fail("The staged import's record is too large to be committed");
  }
  return write_file_atomic(path, text, store_json_temporary_path(path));
}

Result<PreparedImportMetadata> deserialize_prepared_import_metadata(std::string_view text) {
  auto parsed = parse_json(text, {.refuse_duplicate_keys = true});
  if (!parsed) return fail(parsed.error());
  auto fields = JsonFields::of(*parsed, "PreparedImportMetadata");
  if (!fields) return fail(fields.error());
  PreparedImportMetadata out;
  const std::pair<std::string_view, std::string*> texts[] = {
      {"operationId", &out.operationId},
      {"proposedId", &out.proposedId},
      {"sourceFileName", &out.sourceFileName},
  };
  // Fields are checked in table order, so if several are missing the error names the first.
  for (const auto& [key, slot] : texts) {
    auto value = fields->text(key);
    if (!value) return fail(value.error());
    *slot = std::move(*value);
  }
  // Only a non-negative whole number passes: -1, 12.0 and "12" are each refused.
  auto bytes = fields->u64("bytes");
  if (!bytes) return fail(bytes.error());
  out.bytes = *bytes;
  auto sha256 = fields->text("sha256");
  if (!sha256) return fail(sha256.error());
  out.sha256 = std::move(*sha256);
  auto imported_at = fields->text("importedAt");
  if (!imported_at) return fail(imported_at.error());
  out.importedAt = std::move(*imported_at);
  // A null counts as present here, so it is deserialize_glb_inspection that decides about it.
  auto inspection_value = fields->value("inspection");
  if (!inspection_value) return fail(inspection_value.error());
  auto inspection = deserialize_glb_inspection(*inspection_value);
  if (!inspection) return fail(inspection.error());
  out.inspection = std::move(*inspection);
  // The writer stores an absent thumbnail as null, and null and a missing key both read back as
  // absent.
  auto thumbnail = fields->optional_text("packageThumbnailFile");
  if (!thumbnail) return fail(thumbnail.error());
  out.packageThumbnailFile = std::move(*thumbnail);
  return out;
}

}  // namespace kestu::commands
