#pragma once
// The figure package (".kestufigure"): a ZIP archive of at most five top-level entries with
// fixed names, its limits, and its manifest and provenance records.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "common/result.h"

namespace kestu::commands {

inline constexpr std::string_view kManifestEntry = "manifest.json";
inline constexpr std::string_view kModelEntry = "model.glb";
inline constexpr std::string_view kThumbnailEntry = "thumbnail.png";
inline constexpr std::string_view kReferenceEntry = "reference.png";
inline constexpr std::string_view kProvenanceEntry = "provenance.json";
inline constexpr std::array<std::string_view, 5> kPackageEntryNames = {
    kManifestEntry, kModelEntry, kThumbnailEntry, kReferenceEntry, kProvenanceEntry};

inline constexpr std::uint64_t kPackageFileLimitBytes = 241'172'480;      // 230 MiB
inline constexpr std::uint64_t kPackageExpandedLimitBytes = 230'686'720;  // 220 MiB
inline constexpr std::uint64_t kPackageModelLimitBytes = 209'715'200;     // 200 MiB
inline constexpr std::uint64_t kPackageImageLimitBytes = 5'242'880;       // 5 MiB
inline constexpr std::uint64_t kPackageJsonLimitBytes = 1'048'576;        // 1 MiB
inline constexpr std::size_t kMaxPackageEntries = 5;

// The expanded-size limit of an allowed entry name.
std::uint64_t package_entry_limit(std::string_view name);

struct KestuFigureManifest {
  std::uint32_t package_schema_version = 1;
  std::string name;
  std::string description;
  std::string model;
  std::optional<std::string> thumbnail;
  std::optional<std::string> reference;
  std::optional<std::string> provenance;
  std::string model_sha256;
  nlohmann::json recommended_display_config;  // null when missing
};

// The nine keys in their fixed order.
nlohmann::ordered_json to_ordered_json(const KestuFigureManifest& manifest);

// Parses "manifest.json": a repeated key is refused, unknown keys ignored, thumbnail /
// reference / provenance / recommended_display_config may be missing.
Result<KestuFigureManifest> deserialize_figure_manifest(std::string_view text);

// "provenance.json": a plain object, keys sorted.
nlohmann::json package_provenance(const std::string& exported_at, const std::string& model_sha256,
                                  const std::string& source_file_name);

}  // namespace kestu::commands
