/*
 * Converts a figure package's manifest between JSON text and KestuFigureManifest, builds the
 * provenance record and gives the size limit for an entry name. Reading runs from parse_json
 * through JsonFields into the struct and stops at the first field that fails, so the caller gets
 * either a whole manifest or one error. Only JSON types are checked here: the values of the schema
 * version, the entry names and the digest are handed on as read.
 */
#include "commands/custom_figures/package_format.h"

#include "commands/custom_figures/record_fields.h"
#include "common/json_text.h"

namespace kestu::commands {

// A name not matched above the last line gets the JSON limit, the smallest of the three, so an
// unknown name yields 1 MiB rather than an error.
std::uint64_t package_entry_limit(std::string_view name) {
  if (name == kModelEntry) return kPackageModelLimitBytes;
  if (name == kThumbnailEntry || name == kReferenceEntry) return kPackageImageLimitBytes;
  return kPackageJsonLimitBytes;
}

// ordered_json keeps insertion order, so the order of these assignments is the key order of the
// output. An absent optional is written as null, which optional_text later reads back as absent.
nlohmann::ordered_json to_ordered_json(const KestuFigureManifest& manifest) {
  auto text_or_null = [](const std::optional<std::string>& value) {
    return value ? nlohmann::ordered_json(*value) : nlohmann::ordered_json(nullptr);
  };
  nlohmann::ordered_json out = nlohmann::ordered_json::object();
  out["package_schema_version"] = manifest.package_schema_version;
  out["name"] = manifest.name;
  out["description"] = manifest.description;
  out["model"] = manifest.model;
  out["thumbnail"] = text_or_null(manifest.thumbnail);
  out["reference"] = text_or_null(manifest.reference);
  out["provenance"] = text_or_null(manifest.provenance);
  out["model_sha256"] = manifest.model_sha256;
  out["recommended_display_config"] = nlohmann::ordered_json(manifest.recommended_display_config);
  return out;
}

Result<KestuFigureManifest> deserialize_figure_manifest(std::string_view text) {
  auto parsed = parse_json(text, {.refuse_duplicate_keys = true, .refuse_byte_order_mark = true});
  if (!parsed) return fail(parsed.error());
  auto fields = JsonFields::of(*parsed, "KestuFigureManifest");
  if (!fields) return fail(fields.error());
  KestuFigureManifest out;
  auto version = fields->u32("package_schema_version");
  if (!version) return fail(version.error());
  out.package_schema_version = *version;
  const std::pair<std::string_view, std::string*> texts[] = {
      {"name", &out.name},
      {"description", &out.description},
      {"model", &out.model},
  };
  for (const auto& [key, slot] : texts) {
    auto value = fields->text(key);
    if (!value) return fail(value.error());
    *slot = std::move(*value);
  }
  const std::pair<std::string_view, std::optional<std::string>*> optional_texts[] = {
      {"thumbnail", &out.thumbnail},
      {"reference", &out.reference},
      {"provenance", &out.provenance},
  };
  for (const auto& [key, slot] : optional_texts) {
    auto value = fields->optional_text(key);
    if (!value) return fail(value.error());
    *slot = std::move(*value);
  }
  auto digest = fields->text("model_sha256");
  if (!digest) return fail(digest.error());
  out.model_sha256 = std::move(*digest);
  // A missing key and an explicit null both become null here and cannot be told apart afterwards.
  out.recommended_display_config = fields->value_or_null("recommended_display_config");
  return out;
}

nlohmann::json package_provenance(const std::string& exported_at, const std::string& model_sha256,
                                  const std::string& source_file_name) {
  // The inner list of two strings stays an array: nlohmann builds an object only when every
  // element is itself a pair that starts with a string.
  return nlohmann::json{
      {"exported_at", exported_at},
      {"exported_by", "Vellicor"},
      {"model_sha256", model_sha256},
      {"schema_version", 1},
      {"source_file_name", source_file_name},
      {"verified_facts", {"glTF 2.0 structure checked", "model SHA-256 computed during export"}},
  };
}

}  // namespace kestu::commands
