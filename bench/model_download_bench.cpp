// Downloads a 100 MiB model from the loopback TLS server through the download core (streamed to
// disk, hashed, size-checked, flushed and renamed) and compares the time with the curl command
// line fetching the same address from the same server into a file.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>

#include "bench_util.h"
#include "commands/models/model_download.h"
#include "common/sha256.h"
#include "support/temp_app.h"
#include "support/tls_test_server.h"

int main() {
  using namespace kestu;
  for (const char* name : {"http_proxy", "https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"}) {
    ::unsetenv(name);
  }
  const std::string host = KESTU_OFFICIAL_ASSET_HOST;
  const auto authority = testing::make_test_authority("Bench CA");
  testing::TlsTestServer server(testing::make_server_identity(authority, host));

  constexpr size_t kBytes = 100u << 20;
  auto body = std::make_shared<std::string>(kBytes, '\0');
  for (size_t i = 0; i < kBytes; ++i) (*body)[i] = static_cast<char>((i * 2654435761u) >> 13);
  const std::string digest = sha256_hex(*body);
  server.route("/pets/kestu1/model.glb",
               [body](testing::Exchange& e) { testing::respond(e, 200, "OK", *body); });

  const std::string port = std::to_string(server.port());
  const std::string url = "https://" + host + ":" + port + "/pets/kestu1/model.glb";
  testing::TempApp app;
  commands::DownloadTestHooks hooks;
  hooks.resolve = {host + ":" + port + ":127.0.0.1"};
  hooks.trusted_ca_pem = authority.ca_pem;
  const commands::DownloadRequest request{"kestu1", url, "1.0", digest, kBytes};

  size_t progress_messages = 0;
  const double ours = bench::best_seconds(3, [&] {
    progress_messages = 0;
    auto installed = commands::download_model(
        app, request, [&](double) { ++progress_messages; }, &hooks);
    if (!installed) {
      std::fprintf(stderr, "download failed: %s\n", installed.error().c_str());
      std::exit(1);
    }
  });

  const auto ca_file = app.root() / "ca.pem";
  std::ofstream(ca_file) << authority.ca_pem;
  const auto curl_out = app.root() / "curl.glb";
  const double curl = bench::best_seconds(3, [&] {
    bench::run_tool({"curl", "--silent", "--show-error", "--fail", "--cacert", ca_file.string(),
                     "--resolve", hooks.resolve.front(), "--output", curl_out.string(), url});
  });

  const double mib = static_cast<double>(kBytes) / (1 << 20);
  std::printf("model download: %.1f ms (%.0f MiB/s), %zu progress messages\n", ours * 1e3,
              mib / ours, progress_messages);
  std::printf("curl command line: %.1f ms (%.0f MiB/s)\n", curl * 1e3, mib / curl);
  std::printf("ratio download / curl: %.3f\n", ours / curl);
  return 0;
}
