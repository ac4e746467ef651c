#pragma once
// Requests of the asset scheme ("asset://localhost/<percent-encoded absolute path>"): local files,
// served only inside the configured scope.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "shell/backend.h"

namespace shell {

enum class ScopeBase { resources, app_data };

// A folder below one of the two bases and everything in it: "models/**".
struct ScopePattern {
  ScopeBase base;
  std::string pattern;
};

struct ScopeRoots {
  std::optional<std::filesystem::path> resources;
  std::optional<std::filesystem::path> app_data;
};

// The path is percent-decoded and canonicalised (every "..", "." and symbolic link resolved)
// before it is judged, so a path that leaves the scope through ".." or a link is refused (403),
// and so is anything that is not a regular file; nothing outside the scope is opened. A missing
// file answers 404.
AssetResponse serve_scoped_file(const std::vector<ScopePattern>& scope, const ScopeRoots& roots,
                                std::string_view request_path);

}  // namespace shell
