/*
 * Takes a CA bundle path from the environment: CURL_CA_BUNDLE wins over SSL_CERT_FILE, and an
 * empty value counts as unset.
 */
#include "commands/models/ca_bundle.h"

#include <cstdlib>

namespace kestu::commands {

std::optional<std::string> ca_bundle_from_environment() {
  for (const char* name : {"CURL_CA_BUNDLE", "SSL_CERT_FILE"}) {
    const char* value = std::getenv(name);
    if (value != nullptr && *value != '\0') return std::string(value);
  }
  return std::nullopt;
}

}  // namespace kestu::commands
