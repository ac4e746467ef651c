// Inspects a 200 MiB GLB (about 1 MiB of JSON, the rest binary data) and compares the time with
// sha256sum reading the same file: medians of several runs, both on a warm page cache. The goal
// is an inspection 100 times faster or more. Prints bytes read by the inspection: it should be
// little more than the JSON chunk.
#include <cstdio>
#include <fstream>

#include "bench_util.h"
#include "commands/custom_figures/glb_inspect.h"
#include "support/glb_builder.h"
#include "support/scratch_dir.h"

int main() {
  using namespace kestu::commands;
  kestu::testing::ScratchDir dir;
  const auto path = dir / "big.glb";

  nlohmann::json document = kestu::testing::minimal_gltf();
  for (int i = 0; i < 8000; ++i) {
    document["nodes"].push_back({{"name", "node " + std::to_string(i)},
                                 {"mesh", 0},
                                 {"translation", {i * 0.5, 1.25, -3.0}}});
    document["accessors"].push_back({{"componentType", 5126}, {"count", 3 * i}, {"type", "VEC3"}});
  }
  const std::string json_text = document.dump();
  const std::uint64_t target = kGlbImportLimitBytes;
  kestu::testing::GlbBuilder builder;
  builder.json_text(json_text);
  const std::uint64_t header_and_json = builder.bytes().size() + 8;
  std::string bin(static_cast<std::size_t>(target - header_and_json), '\0');
  for (std::size_t i = 0; i < bin.size(); i += 4096) bin[i] = static_cast<char>(i / 4096);
  builder.raw_chunk(kestu::testing::kGlbChunkBin, bin);
  builder.write(path);
  bin.clear();
  bin.shrink_to_fit();

  bench::run_tool({"cat", path.string()});  // warm the page cache for both contenders
  const auto before = bench::io_counters();
  CustomGlbInspection inspection;
  constexpr int kInspections = 21;
  const double inspect_seconds =
      bench::median_seconds(kInspections, [&] { inspection = inspect_glb_file(path).value(); });
  const double read_per_run =
      static_cast<double>(bench::io_counters().read_bytes - before.read_bytes) / kInspections;
  const double sha_seconds = bench::median_seconds(5, [&] {
    bench::run_tool({"sha256sum", path.string()});
  });

  std::printf("file: %llu bytes, JSON chunk %zu bytes, classification %s\n",
              static_cast<unsigned long long>(target), json_text.size(),
              std::string(glb_classification_name(inspection.classification)).c_str());
  std::printf("inspection: %.2f ms, %.0f bytes read (%.3f%% of the file)\n", inspect_seconds * 1e3,
              read_per_run, 100.0 * read_per_run / double(target));
  std::printf("sha256sum:  %.2f ms\n", sha_seconds * 1e3);
  std::printf("ratio inspection / sha256sum: %.4f (%.0f times faster)\n",
              inspect_seconds / sha_seconds, sha_seconds / inspect_seconds);
  return 0;
}
