// The glTF-level steps of the inspection: string lists, extensions and the triangle estimate.
#include <limits>

#include "commands/custom_figures/glb_inspect.h"

namespace kestu::commands {

namespace {

using nlohmann::json;

const json* top_level(const json& document, std::string_view key) {
  if (!document.is_object()) return nullptr;
  const auto it = document.find(key);
  return it == document.end() ? nullptr : &*it;
}

// A non-negative JSON integer; numbers written with a fraction or an exponent are not.
std::optional<std::uint64_t> non_negative_integer(const json* value) {
  if (value == nullptr) return std::nullopt;
  if (value->is_number_unsigned()) return value->get<std::uint64_t>();
  if (value->is_number_integer() && value->get<std::int64_t>() >= 0) {
    return static_cast<std::uint64_t>(value->get<std::int64_t>());
  }
  return std::nullopt;
}

const json* member(const json& object, std::string_view key) {
  if (!object.is_object()) return nullptr;
  const auto it = object.find(key);
  return it == object.end() ? nullptr : &*it;
}

std::uint64_t saturating_add(std::uint64_t a, std::uint64_t b) {
  const std::uint64_t max = std::numeric_limits<std::uint64_t>::max();
  return b > max - a ? max : a + b;
}

std::uint64_t primitive_triangles(const json& primitive, const json* accessors) {
  const std::uint64_t mode = non_negative_integer(member(primitive, "mode")).value_or(4);
  std::optional<std::uint64_t> source = non_negative_integer(member(primitive, "indices"));
  if (!source) {
    if (const json* attributes = member(primitive, "attributes")) {
      source = non_negative_integer(member(*attributes, "POSITION"));
    }
  }
  std::uint64_t count = 0;
  if (source && accessors != nullptr && accessors->is_array() && *source < accessors->size()) {
    count = non_negative_integer(member((*accessors)[static_cast<std::size_t>(*source)], "count"))
                .value_or(0);
  }
  switch (mode) {
    case 4:
      return count / 3;
    case 5:
    case 6:
      return count < 2 ? 0 : count - 2;
    default:
      return 0;
  }
}

}  // namespace

std::vector<std::string> gltf_string_list(const json& document, std::string_view key) {
  std::vector<std::string> out;
  const json* list = top_level(document, key);
  if (list == nullptr || !list->is_array()) return out;
  for (const json& item : *list) {
    if (item.is_string()) out.push_back(item.get<std::string>());
  }
  return out;
}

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

const JsonShape& gltf_inspected_shape() {
  using Shape = JsonShape;
  static const Shape shape = Shape::object({
      {"asset", Shape::object({{"version", Shape::scalar()}, {"generator", Shape::scalar()}})},
      {"extensionsRequired", Shape::array(Shape::scalar())},
      {"extensionsUsed", Shape::array(Shape::scalar())},
      {"buffers", Shape::array(Shape::object({{"uri", Shape::scalar()}}))},
      {"images", Shape::array(Shape::object({{"uri", Shape::scalar()}}))},
      {"meshes", Shape::array(Shape::object(
                     {{"primitives",
                       Shape::array(Shape::object(
                           {{"mode", Shape::scalar()},
                            {"indices", Shape::scalar()},
                            {"attributes", Shape::object({{"POSITION", Shape::scalar()}})}}))}}))},
      {"accessors", Shape::array(Shape::object({{"count", Shape::scalar()}}))},
      {"scenes", Shape::array()},
      {"nodes", Shape::array()},
      {"materials", Shape::array()},
      {"textures", Shape::array()},
      {"animations", Shape::array()},
  });
  return shape;
}

TriangleEstimate estimate_triangle_count(const json& document) {
  TriangleEstimate estimate;
  const json* meshes = top_level(document, "meshes");
  if (meshes == nullptr || !meshes->is_array()) return estimate;
  const json* accessors = top_level(document, "accessors");
  for (const json& mesh : *meshes) {
    const json* primitives = member(mesh, "primitives");
    if (primitives == nullptr || !primitives->is_array()) continue;
    for (const json& primitive : *primitives) {
      ++estimate.primitives;
      estimate.triangles =
          saturating_add(estimate.triangles, primitive_triangles(primitive, accessors));
    }
  }
  return estimate;
}

}  // namespace kestu::commands
