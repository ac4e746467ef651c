// Downloads a 100 MiB model from the loopback TLS server through the download core (streamed to
// disk, hashed, size-checked, flushed and renamed) and compares the time with two references
// fetching the same address from the same server: the curl command line alone; the long-standing
// reference, curl into a temporary file, sha256sum (coreutils) of it, sync of it, mv into place;
// and the same work with the hash OpenSSL's, the fair figure. The contenders alternate over
// pairs. Load disturbs the sides differently: the tools' side starts up to four processes a run,
// which a busy machine delays, while the download runs on threads of this process.
//   bench_model_download [pairs (default 5)]
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>

#include "bench_util.h"
#include "commands/models/model_download.h"
#include "common/sha256.h"
#include "support/loopback_asset_host.h"
#include "support/temp_app.h"

int main(int argc, char** argv) {
  using namespace kestu;
  const int pairs = bench::pairs_arg(argc, argv);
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
  const auto download = [&] {
    progress_messages = 0;
    auto installed = commands::download_model(
        app, request, [&](double) { ++progress_messages; }, {}, &host.hooks());
    if (!installed) {
      std::fprintf(stderr, "download failed: %s\n", installed.error().c_str());
      std::exit(1);
    }
  };

  const auto ca_file = app.root() / "ca.pem";
  std::ofstream(ca_file) << host.ca_pem();
  const auto temporary = app.root() / "curl.glb.download";
  const auto installed = app.root() / "curl.glb";
  const auto fetch = [&] {
    bench::run_tool({"curl", "--silent", "--show-error", "--fail", "--cacert", ca_file.string(),
                     "--resolve", host.hooks().resolve.front(), "--output", temporary.string(),
                     url});
  };
  // curl, a hash by `hasher`, a flush of the file alone, the move into place.
  const auto tools = [&](std::vector<std::string> hasher) {
    return [&, hasher] {
      return bench::seconds_of([&] {
        fetch();
        std::vector<std::string> hash = hasher;
        hash.push_back(temporary.string());
        bench::run_tool(hash);
        bench::run_tool({"sync", temporary.string()});
        bench::run_tool({"mv", temporary.string(), installed.string()});
      });
    };
  };
  const auto values =
      bench::run_pairs(pairs, {{"download", [&] { return bench::seconds_of(download); }},
                               {"curl", [&] { return bench::seconds_of(fetch); }},
                               {"curl+sha256sum+sync+mv", tools({"sha256sum"})},
                               {"curl+openssl+sync+mv", tools({"openssl", "dgst", "-sha256"})}});

  const double mib = static_cast<double>(kBytes) / (1 << 20);
  const char* names[] = {"model download", "curl alone", "curl + sha256sum + sync + mv",
                         "curl + openssl + sync + mv"};
  for (std::size_t i = 0; i < 4; ++i) {
    std::printf("%s: median %.1f ms (%.0f MiB/s)\n", names[i], values.median_of(i) * 1e3,
                mib / values.median_of(i));
  }
  std::printf("progress messages of the last download: %zu\n", progress_messages);
  bench::print_ratio_summary("ratio download / (curl + openssl + sync + mv), same work",
                             values.ratio(0, 3));
  bench::print_ratio_summary("ratio download / (curl + sha256sum + sync + mv)", values.ratio(0, 2));
  bench::print_ratio_summary("ratio download / curl alone", values.ratio(0, 1));
  return 0;
}
