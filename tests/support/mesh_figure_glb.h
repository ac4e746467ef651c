#pragma once
// A large GLB that draws like a figure: parts with real geometry, for benchmarks that load a
// big custom figure (the other large GLBs of the builder are mostly filler bytes).
#include <cstdint>
#include <filesystem>

namespace kestu::testing {

// Writes a GLB of about `approximate_size` bytes (a little less): eight ellipsoid parts stacked
// into a standing figure (legs, body, arms, head, eyes), each a latitude-longitude grid with
// positions, normals, texture coordinates, vertex colours and 32-bit indices and a material of
// its own. The parts are generated one at a time, so the writer never holds the whole file.
void write_mesh_figure_glb(const std::filesystem::path& path, std::uint64_t approximate_size);

}  // namespace kestu::testing
