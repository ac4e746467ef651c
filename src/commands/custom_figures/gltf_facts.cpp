// Gathers the inspection's facts from the reports of a pruned read of the JSON chunk.
#include "commands/custom_figures/gltf_facts.h"

#include <array>
#include <limits>

namespace kestu::commands {

using nlohmann::json;

std::optional<std::uint64_t> gltf_index(const json& value) {
  if (value.is_number_unsigned()) return value.get<std::uint64_t>();
  if (value.is_number_integer() && value.get<std::int64_t>() >= 0) {
    return static_cast<std::uint64_t>(value.get<std::int64_t>());
  }
  return std::nullopt;
}

std::uint64_t primitive_triangles(std::uint64_t mode, std::uint64_t count) {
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

std::uint64_t saturating_add(std::uint64_t a, std::uint64_t b) {
  const std::uint64_t max = std::numeric_limits<std::uint64_t>::max();
  return b > max - a ? max : a + b;
}

std::optional<std::string> external_resource(std::string_view label, std::string_view uri) {
  if (uri.starts_with("data:")) return std::nullopt;
  return std::string(label) + std::string(uri);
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

std::pair<GltfFactsReader::Place, GltfFactsReader::Member> GltfFactsReader::arrive() {
  if (state_.open.empty()) return {Place::other, Member::none};
  const Place place = state_.open.back();
  GlbCounts& counts = state_.facts.counts;
  switch (place) {
    case Place::images:
      ++counts.images;
      break;
    case Place::meshes:
      ++counts.meshes;
      break;
    case Place::primitives:
      ++counts.primitives;
      break;
    default:
      break;
  }
  return {place, state_.member};
}

void GltfFactsReader::value(json scalar) {
  if (state_.open.empty()) return;  // a document that is no object has none of the facts
  const auto [place, member] = arrive();
  GltfFacts& facts = state_.facts;
  switch (place) {
    case Place::asset:
      if (!scalar.is_string()) return;
      if (member == Member::version) facts.assetVersion = scalar.get<std::string>();
      if (member == Member::generator) facts.generator = scalar.get<std::string>();
      return;
    case Place::required_extensions:
    case Place::used_extensions:
      if (scalar.is_string()) {
        (place == Place::required_extensions ? facts.requiredExtensions : facts.usedExtensions)
            .push_back(scalar.get<std::string>());
      }
      return;
    case Place::buffer:
    case Place::image:
      if (scalar.is_string()) state_.uri = scalar.get<std::string>();
      return;
    case Place::primitive:
      if (member == Member::mode) state_.primitive.mode = gltf_index(scalar);
      if (member == Member::indices) state_.primitive.indices = gltf_index(scalar);
      return;
    case Place::attributes:
      state_.primitive.position = gltf_index(scalar);
      return;
    case Place::accessor:
      state_.accessor_count = gltf_index(scalar).value_or(0);
      return;
    case Place::accessors:  // an item that is no object has no count
      state_.accessor_counts.push_back(0);
      return;
    default:  // a value that is no container where one counts: forgotten with its key
      return;
  }
}

void GltfFactsReader::begin_object() {
  if (state_.open.empty()) return open_container(Place::root);
  const auto [place, member] = arrive();
  switch (place) {
    case Place::root:
      return open_container(member == Member::asset ? Place::asset : Place::other);
    case Place::buffers:
    case Place::images:
      state_.uri.reset();
      return open_container(place == Place::buffers ? Place::buffer : Place::image);
    case Place::meshes:
      state_.mesh_list_start = state_.list_sources.size();
      state_.mesh_strip_start = state_.strip_sources.size();
      state_.mesh_primitives_start = state_.facts.counts.primitives;
      return open_container(Place::mesh);
    case Place::primitives:
      state_.primitive = {};
      return open_container(Place::primitive);
    case Place::primitive:
      return open_container(Place::attributes);
    case Place::accessors:
      state_.accessor_count = 0;
      return open_container(Place::accessor);
    default:
      return open_container(Place::other);
  }
}

void GltfFactsReader::member(std::string_view name) {
  static constexpr std::array<std::pair<std::string_view, Member>, 21> kNames{{
      {"asset", Member::asset},
      {"version", Member::version},
      {"generator", Member::generator},
      {"extensionsRequired", Member::extensions_required},
      {"extensionsUsed", Member::extensions_used},
      {"buffers", Member::buffers},
      {"images", Member::images},
      {"uri", Member::uri},
      {"meshes", Member::meshes},
      {"primitives", Member::primitives},
      {"mode", Member::mode},
      {"indices", Member::indices},
      {"attributes", Member::attributes},
      {"POSITION", Member::position},
      {"accessors", Member::accessors},
      {"count", Member::count},
      {"scenes", Member::scenes},
      {"nodes", Member::nodes},
      {"materials", Member::materials},
      {"textures", Member::textures},
      {"animations", Member::animations},
  }};
  state_.member = Member::none;
  for (const auto& [known, member] : kNames) {
    if (known == name) state_.member = member;
  }
  forget(state_.member);
}

void GltfFactsReader::forget(Member member) {
  GltfFacts& facts = state_.facts;
  GlbCounts& counts = facts.counts;
  switch (member) {
    case Member::asset:
      facts.assetVersion.reset();
      facts.generator.reset();
      break;
    case Member::version:
      facts.assetVersion.reset();
      break;
    case Member::generator:
      facts.generator.reset();
      break;
    case Member::extensions_required:
      facts.requiredExtensions.clear();
      break;
    case Member::extensions_used:
      facts.usedExtensions.clear();
      break;
    case Member::buffers:
      state_.buffer_uris.clear();
      break;
    case Member::images:
      state_.image_uris.clear();
      counts.images = 0;
      break;
    case Member::uri:
      state_.uri.reset();
      break;
    case Member::meshes:
      counts.meshes = 0;
      counts.primitives = 0;
      state_.list_sources.clear();
      state_.strip_sources.clear();
      break;
    case Member::primitives:
      state_.list_sources.resize(state_.mesh_list_start);
      state_.strip_sources.resize(state_.mesh_strip_start);
      counts.primitives = state_.mesh_primitives_start;
      break;
    case Member::mode:
      state_.primitive.mode.reset();
      break;
    case Member::indices:
      state_.primitive.indices.reset();
      break;
    case Member::attributes:
    case Member::position:
      state_.primitive.position.reset();
      break;
    case Member::accessors:
      state_.accessor_counts.clear();
      break;
    case Member::count:
      state_.accessor_count = 0;
      break;
    case Member::scenes:
      counts.scenes = 0;
      break;
    case Member::nodes:
      counts.nodes = 0;
      break;
    case Member::materials:
      counts.materials = 0;
      break;
    case Member::textures:
      counts.textures = 0;
      break;
    case Member::animations:
      counts.animations = 0;
      break;
    case Member::none:
      break;
  }
}

void GltfFactsReader::end_object() {
  const Place place = state_.open.back();
  state_.open.pop_back();
  switch (place) {
    case Place::buffer:
    case Place::image:
      if (state_.uri) {
        auto entry = external_resource(place == Place::buffer ? "buffer:" : "image:", *state_.uri);
        if (entry) {
          (place == Place::buffer ? state_.buffer_uris : state_.image_uris)
              .push_back(std::move(*entry));
        }
      }
      break;
    case Place::primitive:
      end_primitive();
      break;
    case Place::accessor:
      state_.accessor_counts.push_back(state_.accessor_count);
      break;
    default:
      break;
  }
}

void GltfFactsReader::end_primitive() {
  const Primitive& primitive = state_.primitive;
  const std::optional<std::uint64_t> source =
      primitive.indices ? primitive.indices : primitive.position;
  if (!source || *source > std::numeric_limits<std::uint32_t>::max()) return;
  const std::uint64_t mode = primitive.mode.value_or(4);
  const auto index = static_cast<std::uint32_t>(*source);
  if (mode == 4) state_.list_sources.push_back(index);
  if (mode == 5 || mode == 6) state_.strip_sources.push_back(index);
}

void GltfFactsReader::begin_array() {
  const auto [place, member] = arrive();
  Place opened = Place::other;
  if (place == Place::root) {
    switch (member) {
      case Member::extensions_required:
        opened = Place::required_extensions;
        break;
      case Member::extensions_used:
        opened = Place::used_extensions;
        break;
      case Member::buffers:
        opened = Place::buffers;
        break;
      case Member::images:
        opened = Place::images;
        break;
      case Member::meshes:
        opened = Place::meshes;
        break;
      case Member::accessors:
        opened = Place::accessors;
        break;
      default:
        break;
    }
  } else if (place == Place::mesh) {
    opened = Place::primitives;
  }
  open_container(opened);
}

void GltfFactsReader::end_array() { state_.open.pop_back(); }

void GltfFactsReader::counted_array(std::uint64_t items) {
  const auto [place, member] = arrive();
  if (place != Place::root) return;
  GlbCounts& counts = state_.facts.counts;
  switch (member) {
    case Member::scenes:
      counts.scenes = items;
      break;
    case Member::nodes:
      counts.nodes = items;
      break;
    case Member::materials:
      counts.materials = items;
      break;
    case Member::textures:
      counts.textures = items;
      break;
    case Member::animations:
      counts.animations = items;
      break;
    default:
      break;
  }
}

GltfFacts GltfFactsReader::facts() const {
  GltfFacts facts = state_.facts;
  facts.externalResources = state_.buffer_uris;
  facts.externalResources.insert(facts.externalResources.end(), state_.image_uris.begin(),
                                 state_.image_uris.end());
  const std::vector<std::uint64_t>& counts = state_.accessor_counts;
  facts.counts.accessors = counts.size();
  std::uint64_t triangles = 0;
  for (const std::uint32_t source : state_.list_sources) {
    if (source < counts.size()) {
      triangles = saturating_add(triangles, primitive_triangles(4, counts[source]));
    }
  }
  for (const std::uint32_t source : state_.strip_sources) {
    if (source < counts.size()) {
      triangles = saturating_add(triangles, primitive_triangles(5, counts[source]));
    }
  }
  facts.counts.triangles = triangles;
  return facts;
}

}  // namespace kestu::commands
