// Stages a 200 MiB GLB with import_custom_model (header check, copy and hash in one pass, flush,
// inspect the copy) and compares it with cp + sync + sha256sum of the same file.
#include <cstdio>

#include "bench_util.h"
#include "commands/custom_figures/glb_inspect.h"
#include "commands/custom_figures/import_commands.h"
#include "support/temp_app.h"

int main() {
  using namespace kestu::commands;
  kestu::testing::TempApp app;
  const auto source = app.root() / "big.glb";
  bench::write_large_glb(source, kGlbImportLimitBytes);
  bench::run_tool({"cat", source.string()});  // warm the page cache for both contenders

  const double import_seconds = bench::best_seconds(3, [&] {
    auto staged = import_custom_model(app, source.string()).value();
    (void)cancel_custom_model_import(app, staged.operationId);
  });
  const auto copy = app.root() / "copy.glb";
  const double reference_seconds = bench::best_seconds(3, [&] {
    bench::run_tool({"cp", source.string(), copy.string()});
    bench::run_tool({"sync"});
    bench::run_tool({"sha256sum", source.string()});
    std::filesystem::remove(copy);
  });
  std::printf("import_custom_model (200 MiB): %.1f ms\n", import_seconds * 1e3);
  std::printf("cp + sync + sha256sum:         %.1f ms\n", reference_seconds * 1e3);
  std::printf("ratio import / reference: %.3f (goal: about 1.3 or less)\n",
              import_seconds / reference_seconds);
  return 0;
}
