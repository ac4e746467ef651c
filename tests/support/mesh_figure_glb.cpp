/*
 * Turns a requested size into a grid fineness, works out the whole file layout by arithmetic,
 * writes the JSON and the binary chunk's head through GlbBuilder, then appends the geometry part
 * by part. The layout is stated in two places that must agree: the block table in
 * write_mesh_figure_glb and the order in which part_data joins its blocks. Grid supplies the
 * counts to both, and its bytes() is the stride from one part to the next.
 */
#include "mesh_figure_glb.h"

#include <array>
#include <cmath>
#include <cstring>
#include <fstream>
#include <numbers>
#include <stdexcept>
#include <tuple>
#include <vector>

#include <nlohmann/json.hpp>

#include "glb_builder.h"

namespace kestu::testing {

namespace {

// An ellipsoid aligned to the axes. The radii are half-extents along x, y and z and must not be
// zero, since part_data divides by them for the normals.
struct Part {
  std::array<float, 3> centre;
  std::array<float, 3> radii;
  std::array<float, 3> colour;
};

// A small figure about two units tall, standing on y = 0.
constexpr std::array<Part, 8> kParts{{
    {{-0.17F, 0.32F, 0}, {0.12F, 0.32F, 0.12F}, {0.35F, 0.3F, 0.6F}},
    {{0.17F, 0.32F, 0}, {0.12F, 0.32F, 0.12F}, {0.35F, 0.3F, 0.6F}},
    {{0, 0.95F, 0}, {0.34F, 0.42F, 0.26F}, {0.72F, 0.62F, 0.9F}},
    {{-0.46F, 1.0F, 0}, {0.1F, 0.34F, 0.1F}, {0.9F, 0.88F, 0.84F}},
    {{0.46F, 1.0F, 0}, {0.1F, 0.34F, 0.1F}, {0.9F, 0.88F, 0.84F}},
    {{0, 1.66F, 0}, {0.42F, 0.38F, 0.36F}, {0.92F, 0.9F, 0.86F}},
    {{-0.14F, 1.7F, 0.33F}, {0.06F, 0.08F, 0.03F}, {0.1F, 0.12F, 0.25F}},
    {{0.14F, 1.7F, 0.33F}, {0.06F, 0.08F, 0.03F}, {0.1F, 0.12F, 0.25F}},
}};

struct Grid {
  std::uint32_t rings;
  std::uint32_t segments;
  // One more row and column than there are cells, because the poles and the seam repeat vertices
  // with their own texture coordinates. A grid of 2 rings and 4 segments has 3 * 5 = 15. The
  // widening comes before the multiplication, so the product is taken in 64 bits.
  std::uint64_t vertices() const { return std::uint64_t{rings + 1} * (segments + 1); }
  // Two triangles, so six indices, for each cell: 48 for 2 rings and 4 segments.
  std::uint64_t indices() const { return std::uint64_t{6} * rings * segments; }
  // Position, normal, texture coordinate and colour of a vertex.
  static constexpr std::uint64_t kVertexBytes = 12 + 12 + 8 + 16;
  // The size of one part's data. The 2 by 4 grid takes 15 * 48 + 48 * 4 = 912 bytes.
  std::uint64_t bytes() const { return vertices() * kVertexBytes + indices() * 4; }
};

void append(std::vector<char>& out, float value) {
  char bytes[4];
  std::memcpy(bytes, &value, 4);
  out.insert(out.end(), bytes, bytes + 4);
}

// Writes the lowest byte first whatever the host's order, as glTF needs: 258 becomes 02 01 00 00.
void append(std::vector<char>& out, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// Positions, normals, texture coordinates, colours, then indices of one part.
std::vector<char> part_data(const Part& part, Grid grid) {
  // One pass over the grid fills the blocks side by side; they are joined only at the end, since
  // each attribute has its own contiguous buffer view.
  std::vector<char> positions, normals, coordinates, colours, indices;
  positions.reserve(grid.vertices() * 12);
  normals.reserve(grid.vertices() * 12);
  coordinates.reserve(grid.vertices() * 8);
  colours.reserve(grid.vertices() * 16);
  indices.reserve(grid.indices() * 4);
  const auto [a, b, c] = part.radii;
  for (std::uint32_t ring = 0; ring <= grid.rings; ++ring) {
    // The first ring is the top pole, where theta is 0 and y is 1; the last is the bottom pole,
    // where y is -1.
    const double v = static_cast<double>(ring) / grid.rings, theta = std::numbers::pi * v;
    for (std::uint32_t segment = 0; segment <= grid.segments; ++segment) {
      // The last segment has u = 1 and lies on the first one's position, so the texture can run to
      // its edge instead of jumping back to 0.
      const double u = static_cast<double>(segment) / grid.segments;
      const double phi = 2 * std::numbers::pi * u;
      const double x = std::sin(theta) * std::cos(phi), y = std::cos(theta);
      const double z = std::sin(theta) * std::sin(phi);
      append(positions, static_cast<float>(part.centre[0] + a * x));
      append(positions, static_cast<float>(part.centre[1] + b * y));
      append(positions, static_cast<float>(part.centre[2] + c * z));
      // The normal of an ellipsoid is the unit sphere's point divided by the radii, not multiplied
      // by them; reusing the position's direction would tilt the shading wherever the radii
      // differ.
      const double nx = x / a, ny = y / b, nz = z / c;
      const double length = std::max(std::sqrt(nx * nx + ny * ny + nz * nz), 1e-12);
      append(normals, static_cast<float>(nx / length));
      append(normals, static_cast<float>(ny / length));
      append(normals, static_cast<float>(nz / length));
      append(coordinates, static_cast<float>(u));
      append(coordinates, static_cast<float>(v));
      // A faint band pattern over the part's colour, as a painted scan would have.
      const double shade = 0.9 + 0.1 * std::sin(24 * theta);
      // The factor runs between 0.8 and 1.0, with twelve waves from pole to pole. It only darkens,
      // so channels stay within 0 to 1.
      for (float channel : part.colour) append(colours, static_cast<float>(channel * shade));
      append(colours, 1.0F);
    }
  }
  const std::uint32_t row = grid.segments + 1;
  for (std::uint32_t ring = 0; ring < grid.rings; ++ring) {
    for (std::uint32_t segment = 0; segment < grid.segments; ++segment) {
      // A row is the number of vertices in a ring. With 4 segments it is 5, so ring 1, segment 2
      // has first = 7 and below = 12 and gives the triangles 7, 12, 8 and 8, 12, 13. Indices count
      // from the part's own first vertex.
      const std::uint32_t first = ring * row + segment, below = first + row;
      for (std::uint32_t index : {first, below, first + 1, first + 1, below, below + 1}) {
        append(indices, index);
      }
    }
  }
  // This order is what the buffer views describe; a change here needs the same change in the block
  // table.
  for (const auto* block : {&normals, &coordinates, &colours, &indices}) {
    positions.insert(positions.end(), block->begin(), block->end());
  }
  return positions;
}

}  // namespace

void write_mesh_figure_glb(const std::filesystem::path& path, std::uint64_t approximate_size) {
  // Twice as many segments as rings: about 2 rings squared vertices and 12 rings squared
  // indices a part.
  const auto rings = static_cast<std::uint32_t>(std::sqrt(
      static_cast<double>(approximate_size) / kParts.size() / (2.0 * Grid::kVertexBytes + 48)));
  // A part takes about 144 bytes times rings squared, so the eight take 1152 times that. Two rings
  // therefore need a request of at least 4608 bytes.
  if (rings < 2) throw std::invalid_argument("mesh figure too small");
  // Rounding down keeps the geometry under the request: 1152000 bytes give 31 rings and 62
  // segments, which make 8 * 142896 = 1143168 bytes.
  const Grid grid{rings, 2 * rings};

  nlohmann::json document = {
      {"asset", {{"version", "2.0"}, {"generator", "kestu test builder"}}},
      {"scene", 0},
      {"scenes", {{{"nodes", {0}}}}},
      {"nodes", {{{"name", "figure"}, {"children", nlohmann::json::array()}}}},
  };
  auto& nodes = document["nodes"];
  std::uint64_t offset = 0;
  for (std::size_t i = 0; i < kParts.size(); ++i) {
    const Part& part = kParts[i];
    // Each part owns five buffer views and five accessors under the same numbers: part 2 has 10 to
    // 14.
    const auto first = static_cast<int>(5 * i);
    // Node 0 is the figure itself, so part i is node i + 1.
    nodes[0]["children"].push_back(i + 1);
    nodes.push_back({{"name", "part " + std::to_string(i)}, {"mesh", i}});
    document["meshes"].push_back({{"primitives",
                                   {{{"attributes",
                                      {{"POSITION", first},
                                       {"NORMAL", first + 1},
                                       {"TEXCOORD_0", first + 2},
                                       {"COLOR_0", first + 3}}},
                                     {"indices", first + 4},
                                     {"material", i}}}}});
    document["materials"].push_back({{"pbrMetallicRoughness",
                                      {{"baseColorFactor", {1.0, 1.0, 1.0, 1.0}},
                                       {"metallicFactor", 0.0},
                                       {"roughnessFactor", 0.6}}}});
    // Block sizes in the order part_data writes them, with their accessors' shapes.
    const std::uint64_t count = grid.vertices();
    const std::array<std::tuple<std::uint64_t, int, const char*, std::uint64_t>, 5> blocks{{
        {count * 12, 5126, "VEC3", count},
        {count * 12, 5126, "VEC3", count},
        {count * 8, 5126, "VEC2", count},
        {count * 16, 5126, "VEC4", count},
        {grid.indices() * 4, 5125, "SCALAR", grid.indices()},
    }};
    // Walks the blocks inside this part. The five lengths add up to grid.bytes(), so it ends where
    // the next part begins.
    std::uint64_t at = offset;
    for (std::size_t block = 0; block < blocks.size(); ++block) {
      const auto& [length, component, type, items] = blocks[block];
      document["bufferViews"].push_back({{"buffer", 0},
                                         {"byteOffset", at},
                                         {"byteLength", length},
                                         {"target", block == 4 ? 34963 : 34962}});
      nlohmann::json accessor = {{"bufferView", first + static_cast<int>(block)},
                                 {"componentType", component},
                                 {"count", items},
                                 {"type", type}};
      // glTF requires bounds on the position accessor. They are the ellipsoid's own box and not
      // measured, so the vertices of a coarse grid may stop a little short of it.
      if (block == 0) {
        nlohmann::json low = nlohmann::json::array(), high = nlohmann::json::array();
        for (int axis = 0; axis < 3; ++axis) {
          low.push_back(part.centre[axis] - part.radii[axis]);
          high.push_back(part.centre[axis] + part.radii[axis]);
        }
        accessor["min"] = low;
        accessor["max"] = high;
      }
      document["accessors"].push_back(accessor);
      at += length;
    }
    offset += grid.bytes();
  }
  document["buffers"] = {{{"byteLength", offset}}};

  GlbBuilder builder;
  builder.json(document);
  // What the builder holds so far, 8 bytes for the binary chunk's head, and the geometry still to
  // come. GLB lengths are 32-bit, so the check must come before the casts below.
  const std::uint64_t total = builder.bytes().size() + 8 + offset;
  if (total > UINT32_MAX) throw std::invalid_argument("mesh figure too large for a GLB");
  // The head declares the full geometry length although the data follows later. Each value takes
  // four bytes, so the chunk is already a multiple of four and needs no padding.
  builder.raw_chunk(kGlbChunkBin, "", static_cast<std::uint32_t>(offset));
  builder.declared_length(static_cast<std::uint32_t>(total));
  builder.write(path);
  // Appending must follow the builder's write, so that the geometry lands right behind the chunk
  // head. The parts go out in the order in which the JSON gave them offsets.
  std::ofstream out(path, std::ios::binary | std::ios::app);
  for (const Part& part : kParts) {
    const std::vector<char> data = part_data(part, grid);
    out.write(data.data(), static_cast<std::streamsize>(data.size()));
  }
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

}  // namespace kestu::testing
