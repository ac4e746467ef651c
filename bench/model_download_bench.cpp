// Downloads a 100 MiB model from the loopback TLS server through the download core (streamed to
// disk, hashed, size-checked, flushed and renamed) and compares the time with two references
// fetching the same address from the same server: the curl command line alone, and the same work
// as ours done by tools: curl into a temporary file, sha256sum of it, sync of it, mv into place.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>

#include "bench_util.h"
#include "commands/models/model_download.h"
#include "common/sha256.h"
#include "support/loopback_asset_host.h"
#include "support/temp_app.h"

int main() {
  using namespace kestu;
  testing::LoopbackAssetHost host;

  constexpr size_t kBytes = 100u << 20;
  auto body = std::make_shared<std::string>(kBytes, '\0');
  for (size_t i = 0; i < kBytes; ++i) (*body)[i] = static_cast<char>((i * 2654435761u) >> 13);
  const std::string digest = sha256_hex(*body);
  host.server().route("/pets/kestu1/model.glb",
                      [body](testing::Exchange& e) { testing::respond(e, 200, "OK", *body); });

  const std::string url = host.url("/pets/kestu1/model.glb");
  testing::TempApp app;
  const commands::DownloadRequest request{"kestu1", url, "1.0", digest, kBytes};

  size_t progress_messages = 0;
  const double ours = bench::best_seconds(3, [&] {
    progress_messages = 0;
    auto installed = commands::download_model(
        app, request, [&](double) { ++progress_messages; }, {}, &host.hooks());
    if (!installed) {
      std::fprintf(stderr, "download failed: %s\n", installed.error().c_str());
      std::exit(1);
    }
  });

  const auto ca_file = app.root() / "ca.pem";
  std::ofstream(ca_file) << host.ca_pem();
  const auto temporary = app.root() / "curl.glb.download";
  const auto installed = app.root() / "curl.glb";
  const auto fetch = [&] {
    bench::run_tool({"curl", "--silent", "--show-error", "--fail", "--cacert", ca_file.string(),
                     "--resolve", host.hooks().resolve.front(), "--output", temporary.string(),
                     url});
  };
  const double curl = bench::best_seconds(3, fetch);
  const double same_work = bench::best_seconds(3, [&] {
    fetch();
    bench::run_tool({"sha256sum", temporary.string()});
    bench::run_tool({"sync", temporary.string()});
    bench::run_tool({"mv", temporary.string(), installed.string()});
  });

  const double mib = static_cast<double>(kBytes) / (1 << 20);
  std::printf("model download: %.1f ms (%.0f MiB/s), %zu progress messages\n", ours * 1e3,
              mib / ours, progress_messages);
  std::printf("curl alone: %.1f ms (%.0f MiB/s)\n", curl * 1e3, mib / curl);
  std::printf("curl + sha256sum + sync + mv: %.1f ms (%.0f MiB/s)\n", same_work * 1e3,
              mib / same_work);
  std::printf("ratio download / (curl + sha256sum + sync + mv): %.3f\n", ours / same_work);
  std::printf("ratio download / curl alone: %.3f\n", ours / curl);
  return 0;
}
