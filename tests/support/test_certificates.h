#pragma once
// Certificates made at test time: a throw-away CA and a server certificate it signs.
#include <string>

namespace kestu::testing {

struct TestAuthority {
  std::string ca_pem;      // the CA certificate, to trust in the client
  std::string ca_key_pem;  // kept to sign server certificates
};

struct ServerIdentity {
  std::string certificate_pem;  // leaf, then the CA
  std::string key_pem;
};

TestAuthority make_test_authority(const std::string& common_name);
// A certificate for `host` (subject alternative name), signed by `authority`.
ServerIdentity make_server_identity(const TestAuthority& authority, const std::string& host);

}  // namespace kestu::testing
