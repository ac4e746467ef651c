// The process that glb_dense_json_bench and glb_json_fault_bench measure: inspects one GLB file
// and prints the CPU seconds and the wall seconds the inspection took, its classification, its
// counts of primitives and triangles ("-" when the chunk was not read) and the length in bytes
// of its errors joined as an import refusal joins them, then the length of its answer and its
// own peak resident set (VmHWM, KiB) before and after the inspection:
//   bench_glb_inspect_child <file>
// It links only what the inspection needs, so its resident set is the inspection's own.
#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <string>

#include "commands/custom_figures/glb_inspect.h"

namespace {

// This process's peak resident set so far, in KiB.
long peak_kib() {
  std::ifstream status("/proc/self/status");
  std::string key;
  while (status >> key) {
    if (key == "VmHWM:") {
      long kib = 0;
      status >> kib;
      return kib;
    }
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: bench_glb_inspect_child <file>\n");
    return 2;
  }
  using namespace kestu::commands;
  const long idle_kib = peak_kib();
  const std::clock_t cpu_start = std::clock();
  const auto start = std::chrono::steady_clock::now();
  const auto inspection = inspect_glb_file(argv[1]);
  const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
  const double cpu = static_cast<double>(std::clock() - cpu_start) / CLOCKS_PER_SEC;
  if (!inspection) {
    std::fprintf(stderr, "inspection failed: %s\n", inspection.error().c_str());
    return 1;
  }
  std::size_t error_bytes = 0;
  for (const std::string& error : inspection->errors) {
    error_bytes += (error_bytes == 0 ? 0 : 2) + error.size();
  }
  const auto& counts = inspection->counts;
  const std::size_t answer_bytes =
      to_ordered_json(*inspection)
          .dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace)
          .size();
  std::printf("%.6f %.6f %s %s %s %zu %zu %ld %ld\n", cpu, took.count(),
              std::string(glb_classification_name(inspection->classification)).c_str(),
              counts ? std::to_string(counts->primitives).c_str() : "-",
              counts ? std::to_string(counts->triangles).c_str() : "-", error_bytes, answer_bytes,
              idle_kib, peak_kib());
  return 0;
}
