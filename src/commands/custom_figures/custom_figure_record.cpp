/*
 * Turns a figure's record into JSON and back. Writing goes through one conversion that fixes the
 * order of the fields, shared by the compact answer and the stored file. Reading caps the file's
 * size, parses the text and then takes the fields out one at a time, stopping at the first one
 * that fails, so a caller gets either a complete record or an error.
 */
#include "commands/custom_figures/custom_figure_record.h"

#include <utility>

#include "commands/custom_figures/record_fields.h"
#include "commands/custom_figures/store_json.h"
#include "common/file_io.h"
#include "common/json_text.h"

namespace kestu::commands {

namespace {

// A record of the system is a few kilobytes; the cap only keeps a damaged file from filling
// memory.
constexpr size_t kRecordFileMaxBytes = 16 * 1024 * 1024;

}  // namespace

nlohmann::ordered_json to_ordered_json(const CustomFigureRecord& record) {
  nlohmann::ordered_json out = nlohmann::ordered_json::object();
  out["schemaVersion"] = record.schemaVersion;
  out["id"] = record.id;
  out["name"] = record.name;
  out["description"] = record.description;
  out["sourceFileName"] = record.sourceFileName;
  out["bytes"] = record.bytes;
  out["sha256"] = record.sha256;
  out["importedAt"] = record.importedAt;
  out["updatedAt"] = record.updatedAt;
  // Converting from the sorted map keeps the keys sorted at every level.
  out["displayConfig"] = nlohmann::ordered_json(record.displayConfig);
  // An absent thumbnail is written as null, so the key is in the output either way.
  if (record.thumbnailFile) {
    out["thumbnailFile"] = *record.thumbnailFile;
  } else {
    out["thumbnailFile"] = nullptr;
  }
  return out;
}

std::string custom_figure_record_json(const CustomFigureRecord& record) {
  // An indent of -1 puts everything on one line. The replace handler turns invalid UTF-8 into
  // U+FFFD; with the default handler dump would throw on such a string.
  return to_ordered_json(record).dump(-1, ' ', false,
                                      nlohmann::ordered_json::error_handler_t::replace);
}

Result<CustomFigureRecord> parse_custom_figure_record(std::string_view text) {
  auto parsed = parse_json(text, {.refuse_duplicate_keys = true});
  if (!parsed) return fail(parsed.error());
  auto fields = JsonFields::of(*parsed, "CustomFigureRecord");
  if (!fields) return fail(fields.error());

  CustomFigureRecord record;
  auto schema = fields->u32("schemaVersion");
  if (!schema) return fail(schema.error());
  record.schemaVersion = *schema;
  // Each key is paired with the address of its field in the local record. The order here decides
  // which error is reported: a record lacking both name and bytes fails on name.
  for (auto [key, target] : {std::pair{"id", &record.id}, std::pair{"name", &record.name},
                             std::pair{"description", &record.description},
                             std::pair{"sourceFileName", &record.sourceFileName}}) {
    auto value = fields->text(key);
    if (!value) return fail(value.error());
    *target = std::move(*value);
  }
  auto bytes = fields->u64("bytes");
  if (!bytes) return fail(bytes.error());
  record.bytes = *bytes;
  for (auto [key, target] :
       {std::pair{"sha256", &record.sha256}, std::pair{"importedAt", &record.importedAt},
        std::pair{"updatedAt", &record.updatedAt}}) {
    auto value = fields->text(key);
    if (!value) return fail(value.error());
    *target = std::move(*value);
  }
  auto config = fields->value("displayConfig");
  if (!config) return fail(config.error());
  record.displayConfig = std::move(*config);
  // The value is itself an optional inside a Result: a failure is returned, while an empty
  // optional means a record without a thumbnail.
  auto thumbnail = fields->optional_text("thumbnailFile");
  if (!thumbnail) return fail(thumbnail.error());
  record.thumbnailFile = std::move(*thumbnail);
  return record;
}

Result<CustomFigureRecord> read_custom_figure_record(const std::filesystem::path& path) {
  auto text = read_regular_file(path, kRecordFileMaxBytes);
  if (!text) return fail(text.error());
  return parse_custom_figure_record(*text);
}

Status write_custom_figure_record(const std::filesystem::path& path,
                                  const CustomFigureRecord& record) {
  return write_store_json(path, to_ordered_json(record));
}

}  // namespace kestu::commands
