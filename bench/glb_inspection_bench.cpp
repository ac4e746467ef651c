// Inspects a 200 MiB GLB (about 1 MiB of JSON, the rest binary data) and compares the time with
// sha256sum (coreutils) reading the same file, and with OpenSSL's SHA-256 of it, alternating over
// pairs on a warm page cache; each pair's inspection time is the median of seven. The goal is an
// inspection 100 times faster than sha256sum or more. Under load the hashing tools also pay for
// starting a process, which the inspection does not. Prints bytes read by the inspection: it
// should be little more than the JSON chunk.
//   bench_glb_inspection [pairs (default 5)]
#include <cstdio>
#include <fstream>

#include "bench_util.h"
#include "commands/custom_figures/glb_inspect.h"
#include "support/glb_builder.h"
#include "support/scratch_dir.h"

int main(int argc, char** argv) {
  const int pairs = bench::pairs_arg(argc, argv);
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
  int inspections = 0;
  const auto values = bench::run_pairs(
      pairs,
      {{"inspection",
        [&] {
          inspections += 7;
          return bench::median_seconds(7, [&] { inspection = inspect_glb_file(path).value(); });
        }},
       {"sha256sum",
        [&] { return bench::seconds_of([&] {
                bench::run_tool({"sha256sum", path.string()});
              }); }},
       {"openssl", [&] {
          return bench::seconds_of([&] {
            bench::run_tool({"openssl", "dgst", "-sha256", path.string()});
          });
        }}});
  const double read_per_run =
      static_cast<double>(bench::io_counters().read_bytes - before.read_bytes) / inspections;
  const double inspect_seconds = values.median_of(0);
  std::printf("file: %llu bytes, JSON chunk %zu bytes, classification %s\n",
              static_cast<unsigned long long>(target), json_text.size(),
              std::string(glb_classification_name(inspection.classification)).c_str());
  std::printf("inspection: %.2f ms, %.0f bytes read (%.3f%% of the file)\n", inspect_seconds * 1e3,
              read_per_run, 100.0 * read_per_run / double(target));
  std::printf("sha256sum:  %.2f ms, openssl: %.2f ms (medians)\n", values.median_of(1) * 1e3,
              values.median_of(2) * 1e3);
  bench::print_ratio_summary("ratio inspection / sha256sum", values.ratio(0, 1), 0.01);
  bench::print_ratio_summary("ratio inspection / openssl", values.ratio(0, 2));
  return 0;
}
