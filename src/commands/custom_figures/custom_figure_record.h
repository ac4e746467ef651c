#pragma once
// One custom figure as stored in its folder's "figure.json" and as answered to the page.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "common/result.h"

namespace kestu::commands {

inline constexpr uint32_t kCustomFigureSchemaVersion = 1;

struct CustomFigureRecord {
  uint32_t schemaVersion = kCustomFigureSchemaVersion;
  std::string id;
  std::string name;
  std::string description;
  std::string sourceFileName;
  uint64_t bytes = 0;
  std::string sha256;
  std::string importedAt;
  std::string updatedAt;
  // Kept as given; nlohmann::json holds object keys sorted, so it is always written sorted.
  nlohmann::json displayConfig = nlohmann::json::object();
  std::optional<std::string> thumbnailFile;
};

// The fields in their fixed order (schemaVersion ... thumbnailFile, null when absent).
nlohmann::ordered_json to_ordered_json(const CustomFigureRecord& record);

// Answer form: compact JSON.
std::string custom_figure_record_json(const CustomFigureRecord& record);

// Reads a record from JSON text. Keys may come in any order and unknown keys are ignored;
// every key but thumbnailFile is required; a repeated key or a value of the wrong type fails
// with the reader's description. Nothing else is examined (not the id, not the schema version,
// not the display configuration).
Result<CustomFigureRecord> parse_custom_figure_record(std::string_view text);

// Reads "figure.json". The file itself must be a regular file, not a link (a link planted there
// would make the store read outside itself).
Result<CustomFigureRecord> read_custom_figure_record(const std::filesystem::path& path);

// Writes "figure.json" in file form through "figure.json.tmp", flushed.
Status write_custom_figure_record(const std::filesystem::path& path,
                                  const CustomFigureRecord& record);

}  // namespace kestu::commands
