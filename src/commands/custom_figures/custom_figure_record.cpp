#include "commands/custom_figures/custom_figure_record.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <limits>

#include "commands/custom_figures/store_json.h"
#include "common/file_io.h"
#include "common/json_text.h"

namespace kestu::commands {

namespace {

using nlohmann::json;

// A record of the system is a few kilobytes; the cap only keeps a damaged file from filling
// memory.
constexpr size_t kRecordFileMaxBytes = 16 * 1024 * 1024;

std::string describe(const json& value) {
  switch (value.type()) {
    case json::value_t::string: {
      const auto& text = value.get_ref<const std::string&>();
      if (text.size() > 64) return "a string";
      return "string " + to_compact_json(value);
    }
    case json::value_t::number_integer:
    case json::value_t::number_unsigned:
      return "integer `" + to_compact_json(value) + "`";
    case json::value_t::number_float:
      return "floating point `" + to_compact_json(value) + "`";
    case json::value_t::boolean:
      return "boolean `" + to_compact_json(value) + "`";
    case json::value_t::null:
      return "null";
    case json::value_t::object:
      return "map";
    case json::value_t::array:
      return "sequence";
    default:
      return "a value";
  }
}

std::string type_error(const json& value, std::string_view expected, std::string_view key) {
  return "invalid type: " + describe(value) + ", expected " + std::string(expected) + " at `" +
         std::string(key) + "`";
}

Result<const json*> required(const json& object, std::string_view key) {
  const auto found = object.find(key);
  if (found == object.end()) return fail("missing field `" + std::string(key) + "`");
  return &*found;
}

Status read_text(const json& object, std::string_view key, std::string& out) {
  auto value = required(object, key);
  if (!value) return fail(value.error());
  if (!(*value)->is_string()) return fail(type_error(**value, "a string", key));
  out = (*value)->get<std::string>();
  return {};
}

Status read_unsigned(const json& object, std::string_view key, uint64_t max,
                     std::string_view expected, uint64_t& out) {
  auto value = required(object, key);
  if (!value) return fail(value.error());
  const json& v = **value;
  if (v.is_number_unsigned()) {
    const auto number = v.get<uint64_t>();
    if (number > max) {
      return fail("invalid value: " + describe(v) + ", expected " + std::string(expected) +
                  " at `" + std::string(key) + "`");
    }
    out = number;
    return {};
  }
  if (v.is_number_integer()) {  // negative: the reader keeps non-negative numbers unsigned
    return fail("invalid value: " + describe(v) + ", expected " + std::string(expected) + " at `" +
                std::string(key) + "`");
  }
  return fail(type_error(v, expected, key));
}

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
  if (record.thumbnailFile) {
    out["thumbnailFile"] = *record.thumbnailFile;
  } else {
    out["thumbnailFile"] = nullptr;
  }
  return out;
}

std::string custom_figure_record_json(const CustomFigureRecord& record) {
  return to_ordered_json(record).dump(-1, ' ', false,
                                      nlohmann::ordered_json::error_handler_t::replace);
}

Result<CustomFigureRecord> parse_custom_figure_record(std::string_view text) {
  auto parsed = parse_json(text, {.refuse_duplicate_keys = true});
  if (!parsed) return fail(parsed.error());
  const json& object = *parsed;
  if (!object.is_object()) {
    return fail("invalid type: " + describe(object) + ", expected struct CustomFigureRecord");
  }
  CustomFigureRecord record;
  uint64_t schema = 0;
  Status status =
      read_unsigned(object, "schemaVersion", std::numeric_limits<uint32_t>::max(), "u32", schema);
  if (status) status = read_text(object, "id", record.id);
  if (status) status = read_text(object, "name", record.name);
  if (status) status = read_text(object, "description", record.description);
  if (status) status = read_text(object, "sourceFileName", record.sourceFileName);
  if (status) {
    status =
        read_unsigned(object, "bytes", std::numeric_limits<uint64_t>::max(), "u64", record.bytes);
  }
  if (status) status = read_text(object, "sha256", record.sha256);
  if (status) status = read_text(object, "importedAt", record.importedAt);
  if (status) status = read_text(object, "updatedAt", record.updatedAt);
  if (status) {
    auto config = required(object, "displayConfig");
    if (config) {
      record.displayConfig = **config;
    } else {
      status = fail(config.error());
    }
  }
  if (status) {
    const auto thumbnail = object.find("thumbnailFile");
    if (thumbnail != object.end() && !thumbnail->is_null()) {
      if (thumbnail->is_string()) {
        record.thumbnailFile = thumbnail->get<std::string>();
      } else {
        status = fail(type_error(*thumbnail, "a string", "thumbnailFile"));
      }
    }
  }
  if (!status) return fail(status.error());
  record.schemaVersion = static_cast<uint32_t>(schema);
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
