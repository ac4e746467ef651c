#pragma once
// GLB inspection: reads the container's header, its chunk headers and its first JSON chunk
// (never the whole file), checks the glTF basics the display needs and classifies the file.
#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "commands/custom_figures/glb_inspection.h"
#include "commands/custom_figures/gltf_facts.h"
#include "common/result.h"

namespace kestu::commands {

inline constexpr std::uint64_t kGlbImportLimitBytes = 209'715'200;     // 200 MiB
inline constexpr std::uint64_t kGlbConfirmWarningBytes = 157'286'400;  // 150 MiB
inline constexpr std::uint64_t kGlbRecommendedBytes = 83'886'080;      // 80 MiB
inline constexpr std::uint64_t kGlbJsonChunkLimitBytes = 33'554'432;   // 32 MiB
// glTF documents are shallow (nodes refer to each other by index); this bounds hostile ones.
inline constexpr int kGltfMaxNesting = 128;

// The source check ("Select a .glb file") and then the inspection.
Result<CustomGlbInspection> inspect_custom_model_source_path(const std::filesystem::path& path);
// The inspection without the extension rule.
Result<CustomGlbInspection> inspect_glb_file(const std::filesystem::path& path);
// The inspection of a regular file already open (read with positioned reads, so the
// descriptor's offset is left alone); `size` is the size the caller measured on it.
Result<CustomGlbInspection> inspect_glb_descriptor(int fd, std::uint64_t size);

// Steps of the inspection.
std::vector<std::string> gltf_string_list(const nlohmann::json& document, std::string_view key);
const std::set<std::string, std::less<>>& supported_gltf_extensions();
std::vector<std::string> unsupported_required_extensions(
    const std::vector<std::string>& required, const std::set<std::string, std::less<>>& supported);

struct TriangleEstimate {
  std::uint64_t primitives = 0;
  std::uint64_t triangles = 0;  // saturates at the largest 64-bit value
};
TriangleEstimate estimate_triangle_count(const nlohmann::json& document);

// The facts the checks read, taken from a whole document by the steps above.
GltfFacts gltf_facts(const nlohmann::json& document);

// The checks of a JSON chunk's facts (asset, content, extensions, external resources, counts)
// and the classification, added to a result that holds the container's findings.
void inspect_gltf_facts(GltfFacts facts, CustomGlbInspection& result);
// The same for a whole document.
void inspect_gltf_document(const nlohmann::json& document, CustomGlbInspection& result);

}  // namespace kestu::commands
