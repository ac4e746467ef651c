// Gathers the inspection's facts from the reports of a pruned read of the JSON chunk.
#include "commands/custom_figures/gltf_facts.h"

#include "commands/custom_figures/glb_inspect.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <set>

namespace kestu::commands {

using nlohmann::json;

// The parser stores non-negative integers as unsigned, while values built in code may be signed,
// so both forms are tried. A negative number, a fraction such as 3.0 and any other type give
// nullopt.
std::optional<std::uint64_t> gltf_index(const json& value) {
  if (const auto* number = value.get_ptr<const json::number_unsigned_t*>()) return *number;
  const auto* signed_number = value.get_ptr<const json::number_integer_t*>();
  if (signed_number != nullptr && *signed_number >= 0) {
    return static_cast<std::uint64_t>(*signed_number);
  }
  return std::nullopt;
}

// Mode 4 is a list, three vertices to a triangle: 7 vertices give 2, and the one left over is
// ignored. Modes 5 and 6, strip and fan, give a triangle for each vertex after the second: 7 give
// 5. Points and lines give none.
std::uint64_t primitive_triangles(std::uint64_t mode, std::uint64_t count) {
  switch (mode) {
    case 4:
      return count / 3;
    case 5:
    case 6:
      // Without the test, a count of 0 or 1 would wrap round to a huge unsigned number.
      return count < 2 ? 0 : count - 2;
    default:
      return 0;
  }
}

std::uint64_t saturating_add(std::uint64_t a, std::uint64_t b) {
  const std::uint64_t max = std::numeric_limits<std::uint64_t>::max();
  // The comparison is made against the room left above `a`, since a + b itself could already have
  // wrapped.
  return b > max - a ? max : a + b;
}

// A data: URI carries its content in the JSON and gives no entry. Any other is kept with its
// label: "image:" and "tex.png" give "image:tex.png".
std::optional<std::string> external_resource(std::string_view label, std::string_view uri) {
  if (uri.starts_with("data:")) return std::nullopt;
  return std::string(label) + std::string(uri);
}

namespace {

// Whether `name` is a supported extension. A list can hold millions of names: most are told
// apart by their length alone, before the set is searched.
bool supported_extension(std::string_view name) {
  // The starting values are the reverse extremes, so the first name replaces both.
  struct Lengths {
    std::size_t shortest = std::numeric_limits<std::size_t>::max();
    std::size_t longest = 0;
  };
  static const std::set<std::string, std::less<>>& names = supported_gltf_extensions();
  // Computed once from the set, so a newly supported extension widens the range by itself. The
  // present names run from 17 characters (KHR_materials_ior) to 31
  // (KHR_materials_emissive_strength).
  static const Lengths lengths = [] {
    Lengths out;
    for (const std::string& known : names) {
      out.shortest = std::min(out.shortest, known.size());
      out.longest = std::max(out.longest, known.size());
    }
    return out;
  }();
  return name.size() >= lengths.shortest && name.size() <= lengths.longest && names.contains(name);
}

}  // namespace

// An unsupported name goes into both lists. The whole-document path and the reader both add
// through here, so they judge names alike.
void GltfFacts::add_required_extension(std::string_view name) {
  requiredExtensions.add(name);
  if (!supported_extension(name)) unsupportedRequiredExtensions.add(name);
}

const JsonShape& gltf_inspected_shape() {
  using Shape = JsonShape;
  // Holds the members that GltfFactsReader turns into facts. A new one also needs its name in
  // member() and its reset in forget(). The arrays given no item shape are those whose length
  // counted_array() stores.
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

// Called once for each arriving value, before any container is opened for it, and returns where
// the value stands: the innermost open place and the last member named. It also counts the items
// of images, meshes and primitives, whatever their type, as array_length does. A second call for
// the same value would count it twice.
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

void GltfFactsReader::text(std::string_view scalar) {
  if (state_.open.empty()) return;  // a document that is no object has none of the facts
  const auto [place, member] = arrive();
  GltfFacts& facts = state_.facts;
  switch (place) {
    case Place::asset:
      if (member == Member::version) facts.assetVersion = cut_text(scalar);
      if (member == Member::generator) facts.generator = cut_text(scalar);
      return;
    case Place::required_extensions:
      facts.add_required_extension(scalar);
      return;
    case Place::used_extensions:
      facts.usedExtensions.add(scalar);
      return;
    case Place::buffer:
    case Place::image:
      // Only stored here; end_object() decides whether it is external, so a repeated uri key
      // leaves just the last one.
      state_.uri = std::string(scalar);
      return;
    case Place::accessors:  // an item that is no object has no count
      // accessor_counts is indexed by accessor number, so each item must take one entry or the
      // later accessors would shift.
      state_.accessor_counts.push_back(0);
      return;
    default:  // a value that is no container where one counts: forgotten with its key
      return;
  }
}

void GltfFactsReader::value(json scalar) {
  // Handed over before arrive() is called, because text() calls it itself and the item would
  // otherwise be counted twice.
  if (scalar.is_string()) return text(scalar.get_ref<const std::string&>());
  if (state_.open.empty()) return;  // a document that is no object has none of the facts
  const auto [place, member] = arrive();
  switch (place) {
    case Place::primitive:
      // A mode that is no valid index is stored as absent, and end_primitive() then takes 4 for
      // it.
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

// Clears the per-item state before the item opens, so nothing carries over from the previous
// buffer, image, primitive or accessor. Places of no interest are opened too, as each end_object()
// pops one.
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
      // Marks the state before this mesh, in the tally and in the primitive count, so that
      // forget() can return to it if "primitives" appears again in the same mesh.
      state_.sources.begin_mesh();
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

namespace {

// Whether `name`, known to be as long as `text`, is `text`.
template <std::size_t N>
bool spelled(std::string_view name, const char (&text)[N]) {
  // N includes the terminating zero, hence N - 1. The lengths must already match, or the
  // comparison could read past the end of `name`.
  return std::memcmp(name.data(), text, N - 1) == 0;
}

}  // namespace

void GltfFactsReader::member(std::string_view name) {
  // By length first: a dense chunk names a member for nearly every value it holds.
  Member found = Member::none;
  // Each literal must stand under the case of its own length, because spelled() does not check it:
  // "primitives" belongs under 10.
  switch (name.size()) {
    case 3:
      if (spelled(name, "uri")) found = Member::uri;
      break;
    case 4:
      if (spelled(name, "mode")) found = Member::mode;
      break;
    case 5:
      if (spelled(name, "count")) found = Member::count;
      if (spelled(name, "asset")) found = Member::asset;
      if (spelled(name, "nodes")) found = Member::nodes;
      break;
    case 6:
      if (spelled(name, "meshes")) found = Member::meshes;
      if (spelled(name, "images")) found = Member::images;
      if (spelled(name, "scenes")) found = Member::scenes;
      break;
    case 7:
      if (spelled(name, "indices")) found = Member::indices;
      if (spelled(name, "version")) found = Member::version;
      if (spelled(name, "buffers")) found = Member::buffers;
      break;
    case 8:
      if (spelled(name, "POSITION")) found = Member::position;
      if (spelled(name, "textures")) found = Member::textures;
      break;
    case 9:
      if (spelled(name, "accessors")) found = Member::accessors;
      if (spelled(name, "generator")) found = Member::generator;
      if (spelled(name, "materials")) found = Member::materials;
      break;
    case 10:
      if (spelled(name, "primitives")) found = Member::primitives;
      if (spelled(name, "attributes")) found = Member::attributes;
      if (spelled(name, "animations")) found = Member::animations;
      break;
    case 14:
      if (spelled(name, "extensionsUsed")) found = Member::extensions_used;
      break;
    case 18:
      if (spelled(name, "extensionsRequired")) found = Member::extensions_required;
      break;
    default:
      break;
  }
  state_.member = found;
  // Every key first drops what an earlier key of the same name left, so the last one wins, as when
  // the whole document is parsed.
  forget(found);
}

// Goes by the name alone and does not look at the open place. That works because each name in the
// inspected shape has one place, apart from uri, which buffers and images both keep in state_.uri.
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
      // The two lists are filled together and have to be cleared together.
      facts.requiredExtensions.clear();
      facts.unsupportedRequiredExtensions.clear();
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
      // Primitives belong to meshes, so their count and tallies go too. The accessor counts stay:
      // they come from a separate array.
      counts.meshes = 0;
      counts.primitives = 0;
      state_.sources.clear();
      break;
    case Member::primitives:
      // Undoes only the current mesh. If earlier meshes held 10 primitives and this one added 3,
      // the count returns to 10, not to 0. For the first "primitives" key of a mesh nothing
      // changes.
      state_.sources.drop_mesh();
      counts.primitives = state_.mesh_primitives_start;
      break;
    case Member::mode:
      state_.primitive.mode.reset();
      break;
    case Member::indices:
      state_.primitive.indices.reset();
      break;
    // Only the POSITION index is kept from the attributes, so both names reset the same field.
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
  // Read before the pop, since it tells which item has just been completed.
  const Place place = state_.open.back();
  state_.open.pop_back();
  switch (place) {
    case Place::buffer:
    case Place::image:
      if (state_.uri) {
        auto entry = external_resource(place == Place::buffer ? "buffer:" : "image:", *state_.uri);
        // Buffers and images are gathered apart, so a repeated key can clear one without the
        // other.
        if (entry) {
          (place == Place::buffer ? state_.buffer_uris : state_.image_uris).add(*entry);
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

// Records which accessor the primitive draws from, not its triangles: "accessors" may come after
// "meshes" in the chunk, so the counts may not be known yet. The primitive itself was already
// counted by arrive().
void GltfFactsReader::end_primitive() {
  const Primitive& primitive = state_.primitive;
  const std::optional<std::uint64_t> source =
      primitive.indices ? primitive.indices : primitive.position;
  // An index beyond 32 bits cannot name an accessor in a chunk limited to 32 MiB, so it would add
  // no triangles anyway.
  if (!source || *source > std::numeric_limits<std::uint32_t>::max()) return;
  const std::uint64_t mode = primitive.mode.value_or(4);
  // Other modes make no triangles. Strips and fans share one tally because their formula is the
  // same.
  if (mode == 4 || mode == 5 || mode == 6) {
    state_.sources.add(static_cast<std::uint32_t>(*source), mode != 4);
  }
}

void GltfFactsReader::SourceTally::add(std::uint32_t source, bool strip) {
  // Sources from kInPlace upwards are listed one by one, so a single huge index cannot make slots_
  // grow to that size.
  if (source >= kInPlace) {
    (strip ? far_strips_ : far_lists_).push_back(source);
    return;
  }
  if (source >= slots_.size()) slots_.resize(source + 1);
  Slot& slot = slots_[source];
  // The first change to a slot within a mesh saves its old tallies; later ones do not, so the
  // saved values stay those from before the mesh. A slot at 5 lists that rises to 7 is put back to
  // 5 by drop_mesh().
  if (slot.mesh != mesh_) {
    saved_.push_back({source, slot.lists, slot.strips});
    slot.mesh = mesh_;
  }
  // A chunk of at most 32 MiB holds far fewer than 2^32 primitives: no tally overflows.
  ++(strip ? slot.strips : slot.lists);
}

// Raising mesh_ marks all slots as not yet saved without touching them. The far lists only grow
// during a mesh, so their lengths are enough to undo it.
void GltfFactsReader::SourceTally::begin_mesh() {
  saved_.clear();
  ++mesh_;
  mesh_far_lists_ = far_lists_.size();
  mesh_far_strips_ = far_strips_.size();
}

void GltfFactsReader::SourceTally::drop_mesh() {
  for (const Saved& saved : saved_) {
    slots_[saved.source].lists = saved.lists;
    slots_[saved.source].strips = saved.strips;
  }
  // The slots hold what the mesh found again: the next change saves them anew.
  saved_.clear();
  ++mesh_;
  // Cuts off the entries added since begin_mesh().
  far_lists_.resize(mesh_far_lists_);
  far_strips_.resize(mesh_far_strips_);
}

// Multiplies each accessor's tallies by the triangles one such primitive has: 5 lists on an
// accessor of count 36 add 5 * 12 = 60. The accessor counts must be complete by then.
std::uint64_t GltfFactsReader::SourceTally::triangles(
    const std::vector<std::uint64_t>& accessor_counts) const {
  std::uint64_t total = 0;
  // `times` primitives of `triangles` each, added to the total; both saturate.
  const auto add = [&total](std::uint64_t times, std::uint64_t triangles) {
    std::uint64_t product = 0;
    // The builtin returns true when the product does not fit; the wrapped value is then replaced
    // by the maximum.
    if (__builtin_mul_overflow(times, triangles, &product)) {
      product = std::numeric_limits<std::uint64_t>::max();
    }
    total = saturating_add(total, product);
  };
  // Sources without an accessor add nothing, the same result as triangles_of() gives for an index
  // out of range.
  const std::size_t tallied = std::min(slots_.size(), accessor_counts.size());
  for (std::size_t source = 0; source < tallied; ++source) {
    const std::uint64_t count = accessor_counts[source];
    add(slots_[source].lists, primitive_triangles(4, count));
    // Mode 5 stands for the fans of mode 6 as well.
    add(slots_[source].strips, primitive_triangles(5, count));
  }
  for (const std::uint32_t source : far_lists_) {
    if (source < accessor_counts.size()) add(1, primitive_triangles(4, accessor_counts[source]));
  }
  for (const std::uint32_t source : far_strips_) {
    if (source < accessor_counts.size()) add(1, primitive_triangles(5, accessor_counts[source]));
  }
  return total;
}

// Only the known top-level arrays and a mesh's primitives get a place of their own. Anything else
// opens as Place::other, whose contents give no facts; that includes a document whose root is an
// array.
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

// Takes the length of an array in a single report, so no place is opened and no end_array()
// follows. The length is assigned, not added.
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

// Works on a copy and leaves the reader's state unchanged. Buffers come before images whatever
// their order in the chunk, and triangles are computed only here, when meshes and accessors have
// both been read.
GltfFacts GltfFactsReader::facts() const {
  GltfFacts facts = state_.facts;
  facts.externalResources = state_.buffer_uris;
  facts.externalResources.append(state_.image_uris);
  const std::vector<std::uint64_t>& counts = state_.accessor_counts;
  facts.counts.accessors = counts.size();
  facts.counts.triangles = state_.sources.triangles(counts);
  return facts;
}

}  // namespace kestu::commands
