// The process glb_dense_json_bench measures: inspects one GLB file and prints the CPU seconds and
// the wall seconds the inspection took, its classification and its counts of primitives and
// triangles:
//   bench_glb_inspect_child <file>
// It links only what the inspection needs, so its resident set is the inspection's own.
#include <chrono>
#include <cstdio>
#include <ctime>
#include <string>

#include "commands/custom_figures/glb_inspect.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: bench_glb_inspect_child <file>\n");
    return 2;
  }
  using namespace kestu::commands;
  const std::clock_t cpu_start = std::clock();
  const auto start = std::chrono::steady_clock::now();
  const auto inspection = inspect_glb_file(argv[1]);
  const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
  const double cpu = static_cast<double>(std::clock() - cpu_start) / CLOCKS_PER_SEC;
  if (!inspection || !inspection->counts) {
    std::fprintf(stderr, "inspection failed\n");
    return 1;
  }
  std::printf("%.6f %.6f %s %llu %llu\n", cpu, took.count(),
              std::string(glb_classification_name(inspection->classification)).c_str(),
              static_cast<unsigned long long>(inspection->counts->primitives),
              static_cast<unsigned long long>(inspection->counts->triangles));
  return 0;
}
