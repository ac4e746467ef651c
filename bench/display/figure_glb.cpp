// Writes the large custom figure of the custom-figure load bench:
//   bench_figure_glb <out.glb> <MiB>
#include <cstdio>
#include <cstdlib>
#include <exception>

#include "support/mesh_figure_glb.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s <out.glb> <MiB>\n", argv[0]);
    return 2;
  }
  try {
    kestu::testing::write_mesh_figure_glb(argv[1], std::strtoull(argv[2], nullptr, 10) << 20);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "%s\n", error.what());
    return 1;
  }
  return 0;
}
