/*
 * Runs a TLS server whose certificate carries the official host's name, and fills the hooks that
 * lead a download client to it. The authority and the identity made from it are function-local
 * statics, so host objects in one process share them.
 */
#include "support/loopback_asset_host.h"

#include <cstdlib>

namespace kestu::testing {

namespace {

constexpr const char* kHost = KESTU_OFFICIAL_ASSET_HOST;

// Made once per process: key generation is the slow part.
const TestAuthority& authority() {
  static const TestAuthority made = make_test_authority("Test CA");
  return made;
}

const ServerIdentity& identity() {
  static const ServerIdentity made = make_server_identity(authority(), kHost);
  return made;
}

}  // namespace

LoopbackAssetHost::LoopbackAssetHost() {
  // This changes the environment of the whole process, and the destructor does not restore it.
  for (const char* name : {"http_proxy", "https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY",
                           "no_proxy", "NO_PROXY"}) {
    ::unsetenv(name);
  }
  server_ = std::make_unique<TlsTestServer>(identity());
  // The entry has the form host:port:address, so it can be built only after the server has its
  // port.
  hooks_.resolve = {std::string(kHost) + ":" + std::to_string(server_->port()) + ":127.0.0.1"};
  hooks_.trusted_ca_pem = authority().ca_pem;
}

std::string LoopbackAssetHost::url(const std::string& path) const {
  return "https://" + std::string(kHost) + ":" + std::to_string(server_->port()) + path;
}

const std::string& LoopbackAssetHost::ca_pem() const { return authority().ca_pem; }

}  // namespace kestu::testing
