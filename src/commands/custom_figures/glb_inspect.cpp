/*
 * Turns a GLB file or a parsed glTF document into one CustomGlbInspection. The path entry points
 * narrow down to inspect_glb_descriptor, which checks the size, has the container scanned and
 * hands the facts found to inspect_gltf_facts; a parsed document joins at that last step through
 * gltf_facts. All steps share the result: each adds to its errors and warnings, and the
 * classification is worked out last from what has gathered there. A malformed file therefore gives
 * a successful Result classified as invalid, while a failed Result means the file could not be
 * opened or read.
 */
#include "commands/custom_figures/glb_inspect.h"

#include "commands/custom_figures/glb_container.h"
#include "commands/custom_figures/source_file.h"

namespace kestu::commands {

namespace {

using nlohmann::json;

// A missing key, a value that is no array and an empty array all give 0, so "scenes": {} leads to
// the same error as no scenes at all.
std::uint64_t array_length(const json& document, std::string_view key) {
  if (!document.is_object()) return 0;
  const auto it = document.find(key);
  return it != document.end() && it->is_array() ? it->size() : 0;
}

// Only a JSON string counts: an unquoted version 2.0 is a number, gives nullopt and is later
// reported as "missing".
std::optional<std::string> asset_text(const json& document, std::string_view key) {
  if (!document.is_object()) return std::nullopt;
  const auto asset = document.find("asset");
  if (asset == document.end() || !asset->is_object()) return std::nullopt;
  const auto value = asset->find(key);
  if (value == asset->end() || !value->is_string()) return std::nullopt;
  return cut_text(value->get_ref<const std::string&>());
}

// The string items of the top-level array under `key`, each handed to `add`.
template <class Add>
void for_each_string(const json& document, std::string_view key, Add&& add) {
  if (!document.is_object()) return;
  const auto list = document.find(key);
  if (list == document.end() || !list->is_array()) return;
  for (const json& item : *list) {
    if (item.is_string()) add(item.get_ref<const std::string&>());
  }
}

// The unsupported names in their error, as many as fit in this many bytes: the import's
// refusal joins this error with the others and must stay within kErrorTextBytes too.
constexpr std::size_t kUnsupportedNamesBytes = 1000;

void collect_external(const json& document, std::string_view key, std::string_view label,
                      KeptTexts& out) {
  if (!document.is_object()) return;
  const auto list = document.find(key);
  if (list == document.end() || !list->is_array()) return;
  for (const json& item : *list) {
    if (!item.is_object()) continue;
    const auto uri = item.find("uri");
    // A buffer or image without a uri keeps its data inside the GLB, so it is no external
    // resource.
    if (uri == item.end() || !uri->is_string()) continue;
    if (auto entry = external_resource(label, uri->get_ref<const std::string&>())) out.add(*entry);
  }
}

// The size limits: above the import limit an error, in the two ranges below it a warning.
void check_size(std::uint64_t size, CustomGlbInspection& result) {
  // Tested from the largest limit down, so a file gets one message at most. The comparisons are
  // strict: exactly 209,715,200 bytes passes the import limit and gets the 150 MiB warning.
  if (size > kGlbImportLimitBytes) {
    result.errors.push_back("File exceeds the " + std::to_string(kGlbImportLimitBytes) +
                            " byte import limit");
  } else if (size > kGlbConfirmWarningBytes) {
    result.warnings.push_back("File is above 150 MiB and requires explicit confirmation");
  } else if (size > kGlbRecommendedBytes) {
    result.warnings.push_back("File is above the recommended 80 MiB range");
  }
}

}  // namespace

// Must give the same facts as GltfFactsReader gives for the same JSON. Buffers are collected
// before images because GltfFactsReader::facts() lists them in that order too.
GltfFacts gltf_facts(const json& document) {
  GltfFacts facts;
  facts.assetVersion = asset_text(document, "version");
  facts.generator = asset_text(document, "generator");
  for_each_string(document, "extensionsRequired",
                  [&](const std::string& name) { facts.add_required_extension(name); });
  for_each_string(document, "extensionsUsed",
                  [&](const std::string& name) { facts.usedExtensions.add(name); });
  collect_external(document, "buffers", "buffer:", facts.externalResources);
  collect_external(document, "images", "image:", facts.externalResources);
  const TriangleEstimate estimate = estimate_triangle_count(document);
  facts.counts = GlbCounts{
      .scenes = array_length(document, "scenes"),
      .nodes = array_length(document, "nodes"),
      .meshes = array_length(document, "meshes"),
      .primitives = estimate.primitives,
      .accessors = array_length(document, "accessors"),
      .materials = array_length(document, "materials"),
      .images = array_length(document, "images"),
      .textures = array_length(document, "textures"),
      .animations = array_length(document, "animations"),
      .triangles = estimate.triangles,
  };
  return facts;
}

// Errors already in the result count towards the classification, so the container's findings must
// be added before this call.
void inspect_gltf_facts(GltfFacts facts, CustomGlbInspection& result) {
  bool unsupported = false;
  result.assetVersion = std::move(facts.assetVersion);
  result.generator = std::move(facts.generator);
  // An empty optional compares unequal to "2.0", so a missing version is reported here as well as
  // a different one such as "2.1".
  if (result.assetVersion != "2.0") {
    result.errors.push_back("Expected asset.version 2.0, received " +
                            result.assetVersion.value_or("missing"));
  }
  if (facts.counts.scenes == 0) result.errors.push_back("GLB contains no scenes");
  if (facts.counts.meshes == 0) result.errors.push_back("GLB contains no meshes");

  result.requiredExtensions = facts.requiredExtensions.listed();
  result.usedExtensions = facts.usedExtensions.listed();
  result.unsupportedRequiredExtensions = facts.unsupportedRequiredExtensions.listed();
  if (facts.unsupportedRequiredExtensions.total() != 0) {
    result.errors.push_back(
        "Unsupported required extensions: " +
        facts.unsupportedRequiredExtensions.joined(", ", kUnsupportedNamesBytes));
    unsupported = true;
  }

  result.externalResources = facts.externalResources.listed();
  if (!result.externalResources.empty()) {
    result.errors.push_back("GLB relies on external buffers or images");
    unsupported = true;
  }

  result.counts = facts.counts;
  // Runs after every check, since it reads the finished lists. Unsupported wins over invalid: a
  // file with no scenes and an external buffer is classified as unsupported.
  if (!result.errors.empty()) {
    result.classification =
        unsupported ? GlbClassification::unsupported : GlbClassification::invalid;
  } else {
    result.classification =
        result.warnings.empty() ? GlbClassification::ready : GlbClassification::warning;
  }
}

void inspect_gltf_document(const json& document, CustomGlbInspection& result) {
  inspect_gltf_facts(gltf_facts(document), result);
}

Result<CustomGlbInspection> inspect_glb_descriptor(int fd, std::uint64_t size) {
  CustomGlbInspection result;
  result.bytes = size;
  check_size(size, result);

  // check_size has to come first: the scan reads no chunk when the size-limit error is already in
  // the list.
  auto scan = scan_glb_container(fd, size, result.errors);
  if (!scan) return fail(scan.error());
  if (!scan->facts) {
    // The general message is added only when nothing else explains the absent facts; an oversized
    // file keeps its size error alone. The counts stay empty on this path.
    if (result.errors.empty()) result.errors.push_back("GLB has no JSON chunk");
    result.classification = GlbClassification::invalid;
    return result;
  }

  inspect_gltf_facts(std::move(*scan->facts), result);
  return result;
}

Result<CustomGlbInspection> inspect_glb_file(const std::filesystem::path& path) {
  auto opened = open_regular_file(path);
  if (!opened) return fail(opened.error());
  // The descriptor is only lent: `opened` has to stay alive until the inspection returns.
  return inspect_glb_descriptor(opened->fd.get(), opened->size);
}

Result<CustomGlbInspection> inspect_custom_model_source_path(const std::filesystem::path& path) {
  if (!has_extension(path, "glb")) return fail("Select a .glb file");
  return inspect_glb_file(path);
}

}  // namespace kestu::commands
