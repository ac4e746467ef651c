/*
 * Writes the inspection record and its counts as JSON with a fixed key order, and reads them back
 * from JSON. The writers and readers name their keys separately, so a key changed in one must be
 * changed in the other or stored records stop loading. One name table serves both directions for
 * the classification. Reading stops at the first field that fails and returns its error, so a
 * caller never gets a half-filled record.
 */
#include <array>

#include "commands/custom_figures/glb_inspection.h"
#include "commands/custom_figures/record_fields.h"
#include "common/json_text.h"

namespace kestu::commands {

namespace {

// The position in this table is the enum value: "unsupported" sits at index 2 because
// GlbClassification::unsupported is 2. Both conversions below depend on that order.
constexpr std::array<std::string_view, 4> kClassificationNames = {"ready", "warning", "unsupported",
                                                                  "invalid"};

// An absent text is written as null instead of leaving the key out, so the written record has the
// same keys every time. Both branches name the JSON type because the conditional needs a common
// one.
nlohmann::ordered_json optional_text(const std::optional<std::string>& value) {
  return value ? nlohmann::ordered_json(*value) : nlohmann::ordered_json(nullptr);
}

}  // namespace

// The value indexes the table directly, so it must be one of the four enumerators.
std::string_view glb_classification_name(GlbClassification classification) {
  return kClassificationNames[static_cast<std::size_t>(classification)];
}

// The match is exact, including case: "ready" gives the value 0, "Ready" is an unknown variant.
Result<GlbClassification> parse_glb_classification(std::string_view name) {
  for (std::size_t i = 0; i < kClassificationNames.size(); ++i) {
    if (kClassificationNames[i] == name) return static_cast<GlbClassification>(i);
  }
  return fail("unknown variant `" + quoted_text_piece(name) +
              "`, expected one of `ready`, `warning`, `unsupported`, `invalid`");
}

nlohmann::ordered_json to_ordered_json(const GlbCounts& counts) {
  // ordered_json keeps insertion order, so the order of these assignments is the order of the keys
  // in the output.
  nlohmann::ordered_json out = nlohmann::ordered_json::object();
  out["scenes"] = counts.scenes;
  out["nodes"] = counts.nodes;
  out["meshes"] = counts.meshes;
  out["primitives"] = counts.primitives;
  out["accessors"] = counts.accessors;
  out["materials"] = counts.materials;
  out["images"] = counts.images;
  out["textures"] = counts.textures;
  out["animations"] = counts.animations;
  out["triangles"] = counts.triangles;
  return out;
}

nlohmann::ordered_json to_ordered_json(const CustomGlbInspection& inspection) {
  nlohmann::ordered_json out = nlohmann::ordered_json::object();
  out["classification"] = glb_classification_name(inspection.classification);
  out["bytes"] = inspection.bytes;
  out["assetVersion"] = optional_text(inspection.assetVersion);
  out["generator"] = optional_text(inspection.generator);
  out["counts"] =
      inspection.counts ? to_ordered_json(*inspection.counts) : nlohmann::ordered_json(nullptr);
  out["requiredExtensions"] = inspection.requiredExtensions;
  out["usedExtensions"] = inspection.usedExtensions;
  out["unsupportedRequiredExtensions"] = inspection.unsupportedRequiredExtensions;
  out["externalResources"] = inspection.externalResources;
  out["warnings"] = inspection.warnings;
  out["errors"] = inspection.errors;
  return out;
}

Result<GlbCounts> deserialize_glb_counts(const nlohmann::json& value) {
  auto fields = JsonFields::of(value, "GlbCounts");
  if (!fields) return fail(fields.error());
  GlbCounts counts;
  // Pairs each key with the field it fills, so one loop reads them all. The pointers refer to the
  // local `counts`, which is returned only after the loop is done.
  const std::pair<std::string_view, std::uint64_t*> slots[] = {
      {"scenes", &counts.scenes},         {"nodes", &counts.nodes},
      {"meshes", &counts.meshes},         {"primitives", &counts.primitives},
      {"accessors", &counts.accessors},   {"materials", &counts.materials},
      {"images", &counts.images},         {"textures", &counts.textures},
      {"animations", &counts.animations}, {"triangles", &counts.triangles},
  };
  for (const auto& [key, slot] : slots) {
    auto number = fields->u64(key);
    if (!number) return fail(number.error());
    *slot = *number;
  }
  return counts;
}

// The order of the reads decides which error is reported when several fields are wrong:
// classification first, then bytes, the texts, the counts and the lists.
Result<CustomGlbInspection> deserialize_glb_inspection(const nlohmann::json& value) {
  auto fields = JsonFields::of(value, "CustomGlbInspection");
  if (!fields) return fail(fields.error());
  CustomGlbInspection out;

  auto classification = fields->text("classification");
  if (!classification) return fail(classification.error());
  // A second check after the type check: a string that is not one of the four names fails the
  // whole record.
  auto parsed = parse_glb_classification(*classification);
  if (!parsed) return fail(parsed.error());
  out.classification = *parsed;

  auto bytes = fields->u64("bytes");
  if (!bytes) return fail(bytes.error());
  out.bytes = *bytes;

  auto asset_version = fields->optional_text("assetVersion");
  if (!asset_version) return fail(asset_version.error());
  out.assetVersion = *asset_version;
  auto generator = fields->optional_text("generator");
  if (!generator) return fail(generator.error());
  out.generator = *generator;

  // A missing key and the null that to_ordered_json writes both leave the counts empty. Any other
  // value must be a complete GlbCounts, or the whole record fails.
  if (const nlohmann::json* counts = fields->find("counts"); counts && !counts->is_null()) {
    auto read = deserialize_glb_counts(*counts);
    if (!read) return fail(read.error());
    out.counts = *read;
  }

  const std::pair<std::string_view, std::vector<std::string>*> lists[] = {
      {"requiredExtensions", &out.requiredExtensions},
      {"usedExtensions", &out.usedExtensions},
      {"unsupportedRequiredExtensions", &out.unsupportedRequiredExtensions},
      {"externalResources", &out.externalResources},
      {"warnings", &out.warnings},
      {"errors", &out.errors},
  };
  // Each list is moved straight into its field of `out` through the pointer in the table.
  for (const auto& [key, slot] : lists) {
    auto list = fields->text_list(key);
    if (!list) return fail(list.error());
    *slot = std::move(*list);
  }
  return out;
}

}  // namespace kestu::commands
