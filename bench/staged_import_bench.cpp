// Stages a 200 MiB GLB with import_custom_model (header check, copy and hash in one pass, flush
// of the copy, inspection of the copy) against two references run on the same file:
//   - the long-standing one: cp + sync (the whole system) + sha256sum (coreutils);
//   - the same work: cp + a flush of the copy alone + one SHA-256 by OpenSSL.
// The first favours the application (a slower hash, a global flush); the second is the fair
// figure. The sides alternate over pairs on a warm page cache.
//   bench_staged_import [pairs (default 5)]
#include <cstdio>
#include <cstdlib>

#include "bench_util.h"
#include "commands/custom_figures/glb_inspect.h"
#include "commands/custom_figures/import_commands.h"
#include "support/temp_app.h"

int main(int argc, char** argv) {
  using namespace kestu::commands;
  const int pairs = bench::pairs_arg(argc, argv);
  kestu::testing::TempApp app;
  const auto source = app.root() / "big.glb";
  bench::write_large_glb(source, kGlbImportLimitBytes);
  bench::run_tool({"cat", source.string()});  // warm the page cache for every contender
  const auto copy = app.root() / "copy.glb";

  const auto values =
      bench::run_pairs(pairs, {{"import",
                                [&] {
                                  return bench::seconds_of([&] {
                                    auto staged = import_custom_model(app, source.string()).value();
                                    (void)cancel_custom_model_import(app, staged.operationId);
                                  });
                                }},
                               {"cp+sync+sha256sum",
                                [&] {
                                  const double took = bench::seconds_of([&] {
                                    bench::run_tool({"cp", source.string(), copy.string()});
                                    bench::run_tool({"sync"});
                                    bench::run_tool({"sha256sum", source.string()});
                                  });
                                  std::filesystem::remove(copy);
                                  return took;
                                }},
                               {"cp+sync copy+openssl", [&] {
                                  const double took = bench::seconds_of([&] {
                                    bench::run_tool({"cp", source.string(), copy.string()});
                                    bench::run_tool({"sync", copy.string()});
                                    bench::run_tool({"openssl", "dgst", "-sha256", copy.string()});
                                  });
                                  std::filesystem::remove(copy);
                                  return took;
                                }}});
  std::printf(
      "import_custom_model (200 MiB), medians: %.1f ms; cp + sync + sha256sum %.1f ms; "
      "cp + sync of the copy + openssl %.1f ms\n",
      values.median_of(0) * 1e3, values.median_of(1) * 1e3, values.median_of(2) * 1e3);
  bench::print_ratio_summary("ratio import / (cp + sync + openssl), same work", values.ratio(0, 2),
                             1.3);
  bench::print_ratio_summary("ratio import / (cp + sync + sha256sum)", values.ratio(0, 1), 1.3);
  return 0;
}
