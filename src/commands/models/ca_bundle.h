#pragma once
// The certificate authorities a download trusts: the system's store, unless the environment names
// a bundle file the way curl and OpenSSL programs read it (CURL_CA_BUNDLE, then SSL_CERT_FILE), so
// that a self-hosted asset host with a private authority works without touching the system store.
#include <optional>
#include <string>

namespace kestu::commands {

// The bundle file the environment names, or nullopt for the system's store. An empty variable
// counts as unset.
std::optional<std::string> ca_bundle_from_environment();

}  // namespace kestu::commands
