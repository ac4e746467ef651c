// Exports a figure with a 200 MiB model to a package and imports the package again, against two
// references each on the same files:
//   - export: the long-standing sha256sum (coreutils) + zip of the model + zip of the metadata
//     (the archive written twice) + sync (the whole system); and the same work, one SHA-256 by
//     OpenSSL + one zip storing the model and deflating the metadata + a flush of the archive;
//   - import: the long-standing unzip + sync + sha256sum; and the same work, unzip + a flush of
//     the model written + one SHA-256 by OpenSSL.
// Also prints the peak memory of the package import, which streams every entry to disk. Each
// side alternates with its references over pairs, on a warm page cache.
//   bench_figure_package [pairs (default 5)]
#include <cstdio>

#include "bench_util.h"
#include "commands/custom_figures/glb_inspect.h"
#include "commands/custom_figures/import_commands.h"
#include "commands/custom_figures/package_commands.h"
#include "common/file_io.h"
#include "support/temp_app.h"

int main(int argc, char** argv) {
  using namespace kestu::commands;
  const int pairs = bench::pairs_arg(argc, argv);
  kestu::testing::TempApp app;
  const auto source = app.root() / "big.glb";
  bench::write_large_glb(source, kGlbImportLimitBytes);
  auto staged = import_custom_model(app, source.string()).value();
  const std::string id =
      save_custom_figure_metadata(app, staged.operationId, "Big", "", nlohmann::json::object())
          .value()
          .id;
  const auto figure = app.data_dir() / "custom-models" / id;
  const std::string model = (figure / "model.glb").string();
  const std::string metadata = (figure / "figure.json").string();
  const auto package = app.root() / "big.kestufigure";
  bench::run_tool({"cat", model});

  std::printf("export\n");
  const auto reference_zip = app.root() / "reference.zip";
  const auto exports = bench::run_pairs(
      pairs, {{"export",
               [&] {
                 return bench::seconds_of([&] {
                   (void)export_custom_figure_package(app, id, package.string()).value();
                 });
               }},
              {"sha256sum+zip+zip+sync",
               [&] {
                 std::filesystem::remove(reference_zip);
                 return bench::seconds_of([&] {
                   bench::run_tool({"sha256sum", model});
                   bench::run_tool({"zip", "-q", "-X", "-j", "-0", reference_zip.string(), model});
                   bench::run_tool({"zip", "-q", "-X", "-j", reference_zip.string(), metadata});
                   bench::run_tool({"sync"});
                 });
               }},
              {"openssl+zip+sync archive", [&] {
                 std::filesystem::remove(reference_zip);
                 return bench::seconds_of([&] {
                   bench::run_tool({"openssl", "dgst", "-sha256", model});
                   bench::run_tool({"zip", "-q", "-X", "-j", "-n", ".glb", reference_zip.string(),
                                    model, metadata});
                   bench::run_tool({"sync", reference_zip.string()});
                 });
               }}});

  std::printf("package import\n");
  double peak_mib = 0;
  const auto unpacked = app.root() / "unpacked";
  const std::string unpacked_model = (unpacked / "model.glb").string();
  const auto unzip = [&] {
    std::filesystem::remove_all(unpacked);
    bench::run_tool({"unzip", "-q", package.string(), "-d", unpacked.string()});
  };
  const auto imports = bench::run_pairs(
      pairs, {{"import",
               [&] {
                 bench::reset_peak_rss();
                 const double took = bench::seconds_of([&] {
                   auto imported = import_custom_figure_package(app, package.string()).value();
                   (void)cancel_custom_model_import(app, imported.operationId);
                 });
                 peak_mib = std::max(peak_mib, bench::peak_rss_since_reset_mib());
                 return took;
               }},
              {"unzip+sync+sha256sum",
               [&] {
                 return bench::seconds_of([&] {
                   unzip();
                   bench::run_tool({"sync"});
                   bench::run_tool({"sha256sum", unpacked_model});
                 });
               }},
              {"unzip+sync model+openssl", [&] {
                 return bench::seconds_of([&] {
                   unzip();
                   bench::run_tool({"sync", unpacked_model});
                   bench::run_tool({"openssl", "dgst", "-sha256", unpacked_model});
                 });
               }}});

  std::printf(
      "export (200 MiB model), medians: %.1f ms; sha256sum + zip + zip + sync %.1f ms; "
      "openssl + zip + sync of the archive %.1f ms\n",
      exports.median_of(0) * 1e3, exports.median_of(1) * 1e3, exports.median_of(2) * 1e3);
  bench::print_ratio_summary("ratio export / (openssl + zip + sync archive), same work",
                             exports.ratio(0, 2));
  bench::print_ratio_summary("ratio export / (sha256sum + zip + zip + sync)", exports.ratio(0, 1));
  std::printf(
      "package import, medians: %.1f ms, peak resident %.1f MiB; unzip + sync + "
      "sha256sum %.1f ms; unzip + sync of the model + openssl %.1f ms\n",
      imports.median_of(0) * 1e3, peak_mib, imports.median_of(1) * 1e3, imports.median_of(2) * 1e3);
  bench::print_ratio_summary("ratio import / (unzip + sync model + openssl), same work",
                             imports.ratio(0, 2));
  bench::print_ratio_summary("ratio import / (unzip + sync + sha256sum)", imports.ratio(0, 1));
  return 0;
}
