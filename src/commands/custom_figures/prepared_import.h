#pragma once
// A staged import: "prepared.json" in its staging folder, and the answer of the two import
// commands (a GLB file or a figure package).
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "commands/custom_figures/glb_inspection.h"
#include "common/result.h"

namespace kestu::commands {

inline constexpr std::string_view kPreparedImportFile = "prepared.json";
// The largest "prepared.json" the commit reads. The record holds a bounded inspection and a
// file name, so it is a few KiB; staging refuses to write one the commit could not read.
inline constexpr std::size_t kPreparedImportMaxBytes = 64 * 1024 * 1024;

struct PreparedImportMetadata {
  std::string operationId;
  std::string proposedId;
  std::string sourceFileName;
  std::uint64_t bytes = 0;
  std::string sha256;
  std::string importedAt;
  CustomGlbInspection inspection;
  std::optional<std::string> packageThumbnailFile;
};

struct PreparedImportResult {
  std::string operationId;
  std::string proposedId;
  std::string sourceFileName;
  std::filesystem::path stagingModelPath;
  std::string sha256;
  CustomGlbInspection inspection;
  std::optional<std::string> suggestedName;
  std::optional<std::string> suggestedDescription;
  std::optional<nlohmann::json> suggestedDisplayConfig;
};

nlohmann::ordered_json to_ordered_json(const PreparedImportMetadata& metadata);
// The answer form; the staged model's path as text (bytes that are not UTF-8 become U+FFFD).
nlohmann::ordered_json to_ordered_json(const PreparedImportResult& result);

// Pretty-printed through "prepared.json.tmp" and a rename; a record above
// kPreparedImportMaxBytes is refused.
Status write_prepared_import_metadata(const std::filesystem::path& path,
                                      const PreparedImportMetadata& metadata);

// Parses the text of "prepared.json": the first seven keys required, packageThumbnailFile may
// be missing, unknown keys ignored, a repeated key refused.
Result<PreparedImportMetadata> deserialize_prepared_import_metadata(std::string_view text);

}  // namespace kestu::commands
