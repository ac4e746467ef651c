// Exports a figure with a 200 MiB model to a package and imports the package again, against
// the same work done by the zip and unzip tools with sha256sum. Also prints the peak memory of
// the package import, which streams every entry to disk.
#include <cstdio>

#include "bench_util.h"
#include "commands/custom_figures/glb_inspect.h"
#include "commands/custom_figures/import_commands.h"
#include "commands/custom_figures/package_commands.h"
#include "common/file_io.h"
#include "support/temp_app.h"

int main() {
  using namespace kestu::commands;
  kestu::testing::TempApp app;
  const auto source = app.root() / "big.glb";
  bench::write_large_glb(source, kGlbImportLimitBytes);
  auto staged = import_custom_model(app, source.string()).value();
  const std::string id =
      save_custom_figure_metadata(app, staged.operationId, "Big", "", nlohmann::json::object())
          .value()
          .id;
  const auto figure = app.data_dir() / "custom-models" / id;
  const auto package = app.root() / "big.kestufigure";
  bench::run_tool({"cat", (figure / "model.glb").string()});

  const double export_seconds = bench::best_seconds(
      3, [&] { (void)export_custom_figure_package(app, id, package.string()).value(); });
  const auto reference_zip = app.root() / "reference.zip";
  const double zip_seconds = bench::best_seconds(3, [&] {
    std::filesystem::remove(reference_zip);
    bench::run_tool({"sha256sum", (figure / "model.glb").string()});
    bench::run_tool(
        {"zip", "-q", "-X", "-j", "-0", reference_zip.string(), (figure / "model.glb").string()});
    bench::run_tool(
        {"zip", "-q", "-X", "-j", reference_zip.string(), (figure / "figure.json").string()});
    bench::run_tool({"sync"});
  });

  double peak_mib = 0;
  const double import_seconds = bench::best_seconds(3, [&] {
    bench::reset_peak_rss();
    auto imported = import_custom_figure_package(app, package.string()).value();
    peak_mib = std::max(peak_mib, bench::peak_rss_since_reset_mib());
    (void)cancel_custom_model_import(app, imported.operationId);
  });
  const auto unpacked = app.root() / "unpacked";
  const double unzip_seconds = bench::best_seconds(3, [&] {
    std::filesystem::remove_all(unpacked);
    bench::run_tool({"unzip", "-q", package.string(), "-d", unpacked.string()});
    bench::run_tool({"sync"});
    bench::run_tool({"sha256sum", (unpacked / "model.glb").string()});
  });

  std::printf("export (200 MiB model):     %.1f ms\n", export_seconds * 1e3);
  std::printf("sha256sum + zip + sync:     %.1f ms\n", zip_seconds * 1e3);
  std::printf("ratio export / reference:   %.3f\n", export_seconds / zip_seconds);
  std::printf("package import:             %.1f ms, peak resident %.1f MiB\n", import_seconds * 1e3,
              peak_mib);
  std::printf("unzip + sync + sha256sum:   %.1f ms\n", unzip_seconds * 1e3);
  std::printf("ratio import / reference:   %.3f\n", import_seconds / unzip_seconds);
  return 0;
}
