#pragma once
// What the inspection of a GLB file found, and its JSON forms.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "common/result.h"

namespace kestu::commands {

// Ordered by severity; the two higher values refuse an import.
enum class GlbClassification { ready = 0, warning = 1, unsupported = 2, invalid = 3 };

struct GlbCounts {
  std::uint64_t scenes = 0;
  std::uint64_t nodes = 0;
  std::uint64_t meshes = 0;
  std::uint64_t primitives = 0;
  std::uint64_t accessors = 0;
  std::uint64_t materials = 0;
  std::uint64_t images = 0;
  std::uint64_t textures = 0;
  std::uint64_t animations = 0;
  std::uint64_t triangles = 0;

  bool operator==(const GlbCounts&) const = default;
};

struct CustomGlbInspection {
  GlbClassification classification = GlbClassification::invalid;
  std::uint64_t bytes = 0;
  std::optional<std::string> assetVersion;
  std::optional<std::string> generator;
  std::optional<GlbCounts> counts;
  std::vector<std::string> requiredExtensions;
  std::vector<std::string> usedExtensions;
  std::vector<std::string> unsupportedRequiredExtensions;
  std::vector<std::string> externalResources;
  std::vector<std::string> warnings;
  std::vector<std::string> errors;

  bool operator==(const CustomGlbInspection&) const = default;
};

std::string_view glb_classification_name(GlbClassification classification);
// Fails with "unknown variant `x`, expected one of ..." for any other text.
Result<GlbClassification> parse_glb_classification(std::string_view name);

// True for "unsupported" and "invalid".
inline bool refuses_import(GlbClassification classification) {
  return classification >= GlbClassification::unsupported;
}

// Answer form (compact when dumped) and file form (pretty when dumped): keys in record order.
nlohmann::ordered_json to_ordered_json(const GlbCounts& counts);
nlohmann::ordered_json to_ordered_json(const CustomGlbInspection& inspection);

// Reads the record back (from "prepared.json"): keys in any order, unknown keys ignored,
// assetVersion / generator / counts may be missing.
Result<GlbCounts> deserialize_glb_counts(const nlohmann::json& value);
Result<CustomGlbInspection> deserialize_glb_inspection(const nlohmann::json& value);

inline CustomGlbInspection clone_glb_inspection(const CustomGlbInspection& inspection) {
  return inspection;
}

}  // namespace kestu::commands
