// The glTF-level steps of the inspection: string lists, extensions and the triangle estimate.
#include "commands/custom_figures/glb_inspect.h"

namespace kestu::commands {

namespace {

using nlohmann::json;

// The member of an object; null for an absent one or a value that is no object.
const json* member(const json& object, std::string_view key) {
  if (!object.is_object()) return nullptr;
  const auto it = object.find(key);
  // The pointer leads into the document itself, so it is valid only while the document lives
  // unchanged.
  return it == object.end() ? nullptr : &*it;
}

// Passes a null through, so lookups by member() can be chained without a test at each step.
std::optional<std::uint64_t> index_at(const json* value) {
  return value == nullptr ? std::nullopt : gltf_index(*value);
}

// The vertex count comes from the accessor named by `indices`, or by attributes.POSITION when
// there is no usable `indices`. With no mode and `indices` 3, where accessor 3 has count 36, the
// result is 36 / 3 = 12.
std::uint64_t triangles_of(const json& primitive, const json* accessors) {
  // In glTF an absent mode means 4, a triangle list.
  const std::uint64_t mode = index_at(member(primitive, "mode")).value_or(4);
  std::optional<std::uint64_t> source = index_at(member(primitive, "indices"));
  if (!source) {
    if (const json* attributes = member(primitive, "attributes")) {
      source = index_at(member(*attributes, "POSITION"));
    }
  }
  std::uint64_t count = 0;
  // The range test must come before the element access, because operator[] on a const array does
  // not check its index.
  if (source && accessors != nullptr && accessors->is_array() && *source < accessors->size()) {
    count = index_at(member((*accessors)[static_cast<std::size_t>(*source)], "count")).value_or(0);
  }
  return primitive_triangles(mode, count);
}

}  // namespace

// Items that are no strings are skipped; the others keep their order and their duplicates.
std::vector<std::string> gltf_string_list(const json& document, std::string_view key) {
  std::vector<std::string> out;
  const json* list = member(document, key);
  if (list == nullptr || !list->is_array()) return out;
  for (const json& item : *list) {
    if (item.is_string()) out.push_back(item.get<std::string>());
  }
  return out;
}

// Built on the first call and kept, so references to it stay valid; std::less<> lets a string_view
// be looked up without making a string.
const std::set<std::string, std::less<>>& supported_gltf_extensions() {
  static const std::set<std::string, std::less<>> names = {
      "EXT_mesh_gpu_instancing",
      "KHR_lights_punctual",
      "KHR_materials_anisotropy",
      "KHR_materials_clearcoat",
      "KHR_materials_emissive_strength",
      "KHR_materials_ior",
      "KHR_materials_iridescence",
      "KHR_materials_sheen",
      "KHR_materials_specular",
      "KHR_materials_transmission",
      "KHR_materials_unlit",
      "KHR_materials_volume",
      "KHR_mesh_quantization",
      "KHR_texture_transform",
  };
  return names;
}

std::vector<std::string> unsupported_required_extensions(
    const std::vector<std::string>& required, const std::set<std::string, std::less<>>& supported) {
  std::vector<std::string> out;
  for (const std::string& name : required) {
    if (!supported.contains(name)) out.push_back(name);
  }
  return out;
}

TriangleEstimate estimate_triangle_count(const json& document) {
  TriangleEstimate estimate;
  const json* meshes = member(document, "meshes");
  if (meshes == nullptr || !meshes->is_array()) return estimate;
  // May be null: primitives are then still counted, each with 0 triangles.
  const json* accessors = member(document, "accessors");
  for (const json& mesh : *meshes) {
    const json* primitives = member(mesh, "primitives");
    if (primitives == nullptr || !primitives->is_array()) continue;
    for (const json& primitive : *primitives) {
      // Counts each item, even one that is no object, which adds no triangles.
      ++estimate.primitives;
      estimate.triangles = saturating_add(estimate.triangles, triangles_of(primitive, accessors));
    }
  }
  return estimate;
}

}  // namespace kestu::commands
