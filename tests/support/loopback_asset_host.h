#pragma once
// The official asset host on loopback for download tests and benchmarks: a TLS test server with a
// certificate for the host's name, signed by a throw-away authority that the download hooks trust,
// and a resolve entry that sends the host's name to it.
#include <memory>
#include <string>

#include "commands/models/model_download.h"
#include "support/tls_test_server.h"

namespace kestu::testing {

class LoopbackAssetHost {
 public:
  // Also clears the proxy variables: the client takes proxies from the environment.
  LoopbackAssetHost();

  TlsTestServer& server() { return *server_; }
  // An https address of the official host, on the server's port.
  std::string url(const std::string& path) const;
  const commands::DownloadTestHooks& hooks() const { return hooks_; }
  // The authority's certificate, to trust in a child process.
  const std::string& ca_pem() const;

 private:
  std::unique_ptr<TlsTestServer> server_;
  commands::DownloadTestHooks hooks_;
};

}  // namespace kestu::testing
