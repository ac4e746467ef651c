#pragma once
// What the inspection's glTF checks read of a JSON chunk, and a reader that gathers it from a
// pruned read of the chunk as the text goes by, keeping eight bytes per accessor, a few more for
// each accessor that primitives draw from, and nothing per primitive, node or other item.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "commands/custom_figures/glb_inspection.h"
#include "commands/custom_figures/inspection_texts.h"
#include "common/json_pruned_read.h"

namespace kestu::commands {

// Texts are kept as inspection_texts.h bounds them: values cut, lists by their first items.
struct GltfFacts {
  std::optional<std::string> assetVersion;  // /asset/version when it is a string
  std::optional<std::string> generator;     // /asset/generator when it is a string
  KeptTexts requiredExtensions;
  KeptTexts usedExtensions;
  KeptTexts unsupportedRequiredExtensions;  // of requiredExtensions, those not supported
  KeptTexts externalResources;              // "buffer:" entries, then "image:" ones
  GlbCounts counts;

  // Adds a name of "extensionsRequired" (to the unsupported ones too when it is).
  void add_required_extension(std::string_view name);

  bool operator==(const GltfFacts&) const = default;
};

// The part of a glTF document the facts come from; the JSON chunk is read only that far.
const JsonShape& gltf_inspected_shape();

// Gathers the facts from the reports of a pruned read with gltf_inspected_shape(). A repeated
// key counts by its last occurrence, as in the whole document.
// A non-negative JSON integer; numbers written with a fraction or an exponent are not.
std::optional<std::uint64_t> gltf_index(const nlohmann::json& value);
// The triangles of a primitive drawn in `mode` from `count` vertices.
std::uint64_t primitive_triangles(std::uint64_t mode, std::uint64_t count);
// Sums that stop at the largest 64-bit value.
std::uint64_t saturating_add(std::uint64_t a, std::uint64_t b);
// The entry of `externalResources` for a buffer's or an image's uri; none for a data URI.
std::optional<std::string> external_resource(std::string_view label, std::string_view uri);

class GltfFactsReader final : public JsonPrunedSink {
 public:
  void value(nlohmann::json scalar) override;
  void text(std::string_view scalar) override;
  void begin_object() override;
  void member(std::string_view name) override;
  void end_object() override;
  void begin_array() override;
  void end_array() override;
  void counted_array(std::uint64_t items) override;
  void restart() override { state_ = {}; }
  // Longer strings are cut anyway: the readers hand over only their start.
  std::size_t kept_string_bytes() const override { return kKeptValueBytes + 8; }

  // The facts, once the read is over.
  GltfFacts facts() const;

 private:
  // The containers of the shape, and the members their values arrive under.
  enum class Place : std::uint8_t {
    root,
    asset,
    required_extensions,
    used_extensions,
    buffers,
    buffer,
    images,
    image,
    meshes,
    mesh,
    primitives,
    primitive,
    attributes,
    accessors,
    accessor,
    other,  // never reported with this shape; kept so every end has its beginning
  };
  enum class Member : std::uint8_t {
    none,
    asset,
    version,
    generator,
    extensions_required,
    extensions_used,
    buffers,
    images,
    uri,
    meshes,
    primitives,
    mode,
    indices,
    attributes,
    position,
    accessors,
    count,
    scenes,
    nodes,
    materials,
    textures,
    animations,
  };

  // The primitives whose triangles count a third of their accessor's count (lists), and those
  // (strips and fans) whose triangles count it less two, tallied by accessor index; only the
  // tallies of the mesh being read can be dropped again. An accessors array read from a chunk
  // of at most 32 MiB has far fewer than 2^32 items, so a larger index points past it and adds
  // nothing. Low indices, which nearly every model uses, are tallied in place: a model of
  // millions of primitives costs a few bytes per accessor it draws from, not per primitive.
  class SourceTally {
   public:
    void add(std::uint32_t source, bool strip);
    // Tallies from here on belong to a new mesh.
    void begin_mesh();
    // Forgets what the mesh being read added.
    void drop_mesh();
    void clear() { *this = {}; }
    std::uint64_t triangles(const std::vector<std::uint64_t>& accessor_counts) const;

   private:
    static constexpr std::uint32_t kInPlace = 65536;
    struct Slot {
      std::uint32_t lists = 0;
      std::uint32_t strips = 0;
      std::uint32_t mesh = 0;  // the last mesh that changed it
    };
    struct Saved {
      std::uint32_t source;
      std::uint32_t lists;
      std::uint32_t strips;
    };
    std::vector<Slot> slots_;   // by index, below kInPlace
    std::vector<Saved> saved_;  // slots as the mesh being read found them
    std::uint32_t mesh_ = 1;
    // Higher indices, one entry for each primitive, and where the mesh being read began.
    std::vector<std::uint32_t> far_lists_;
    std::vector<std::uint32_t> far_strips_;
    std::size_t mesh_far_lists_ = 0;
    std::size_t mesh_far_strips_ = 0;
  };

  // A primitive's findings; `source` is the accessor its vertex count comes from.
  struct Primitive {
    std::optional<std::uint64_t> mode;
    std::optional<std::uint64_t> indices;
    std::optional<std::uint64_t> position;
  };

  struct State {
    std::vector<Place> open;  // containers open, innermost last
    Member member = Member::none;
    GltfFacts facts;
    KeptTexts buffer_uris;  // external, in order
    KeptTexts image_uris;
    std::optional<std::string> uri;  // of the buffer or image being read
    // The primitives' vertex count sources; a repeated "primitives" key drops what the
    // earlier one added to them and to the count from where the mesh started.
    SourceTally sources;
    std::uint64_t mesh_primitives_start = 0;
    Primitive primitive;
    std::uint64_t accessor_count = 0;
    std::vector<std::uint64_t> accessor_counts;
  };

  // Where a value arriving now goes: the innermost container (an item arriving in an array
  // is counted) and, in an object, the member it is the value of.
  std::pair<Place, Member> arrive();
  void open_container(Place place) { state_.open.push_back(place); }
  // A key, met again or for the first time: whatever an earlier one gave no longer counts.
  void forget(Member member);
  void end_primitive();

  State state_;
};

}  // namespace kestu::commands
