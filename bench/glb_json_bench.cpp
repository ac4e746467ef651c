// Inspects GLBs whose JSON chunks hold about 0.1, 1, 8 and 32 MB of glTF (one long array of
// nodes, each an object with nested values) and compares each with a plain parse of the same
// text by the JSON library (nlohmann::json::parse, result dropped), measured in the same run.
// The inspection reads the chunk, parses it with the depth and key guards and walks the
// document; the goal is at most 1.5 times the plain parse at every size. At each size the two
// alternate over pairs, each pair's times the medians of a few runs.
//   bench_glb_json [pairs (default 5)]
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench_util.h"
#include "commands/custom_figures/glb_inspect.h"
#include "support/glb_builder.h"
#include "support/scratch_dir.h"

namespace {

// A valid glTF document of about `target` bytes of JSON text.
std::string gltf_text(std::size_t target) {
  nlohmann::json document = kestu::testing::minimal_gltf();
  document.erase("nodes");
  std::string text = document.dump();
  text.pop_back();  // the closing brace
  text += R"(,"nodes":[{"mesh":0})";
  for (std::size_t i = 1; text.size() + 2 < target; ++i) {
    const std::string n = std::to_string(i);
    text += R"(,{"name":"node )" + n + R"(","mesh":0,"translation":[)" + n +
            R"(.5,1.25,-3.0],"extras":{"tag":"k)" + n + R"(","visible":true}})";
  }
  text += "]}";
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace kestu::commands;
  const int pairs = bench::pairs_arg(argc, argv);
  kestu::testing::ScratchDir dir;
  for (const std::size_t target : {100'000u, 1'000'000u, 8'000'000u, 32'000'000u}) {
    const std::string text = gltf_text(target);
    const auto path = dir / ("json-" + std::to_string(target) + ".glb");
    kestu::testing::GlbBuilder().json_text(text).bin("\0\0\0\0").write(path);
    const int runs = static_cast<int>(std::clamp<std::size_t>(8'000'000 / target, 3, 11));

    CustomGlbInspection inspection = inspect_glb_file(path).value();  // warms the page cache
    if (inspection.classification != GlbClassification::ready) {
      std::fprintf(stderr, "unexpected inspection of %zu bytes\n", text.size());
      return 1;
    }
    std::printf("%zu bytes of JSON\n", text.size());
    const auto values =
        bench::run_pairs(pairs, {{"inspection",
                                  [&] {
                                    return bench::median_seconds(
                                        runs, [&] { inspection = inspect_glb_file(path).value(); });
                                  }},
                                 {"parse", [&] {
                                    return bench::median_seconds(runs, [&] {
                                      const nlohmann::json parsed = nlohmann::json::parse(text);
                                      if (parsed.is_discarded()) std::abort();
                                    });
                                  }}});
    bench::print_ratio_summary(
        "ratio inspection / parse at " + std::to_string(text.size()) + " bytes", values.ratio(0, 1),
        1.5);
  }
  return 0;
}
