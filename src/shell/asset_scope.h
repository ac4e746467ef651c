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

// The path is percent-decoded and resolved (every "..", "." and symbolic link) before it is
// judged, so a path that leaves the scope through ".." or a link is refused (403). A path outside
// the scope is refused whether or not it exists, so a page cannot probe the disk; a missing file
// inside it answers 404, and anything that is not a regular file 403. Nothing outside the scope
// is opened.
//
// A file is answered open, not read (AssetResponse::file): the whole of it (200), or the one
// byte range that `range` (a Range header) asks for (206 with Content-Range); a range that starts
// past the end answers 416.
AssetResponse serve_scoped_file(const std::vector<ScopePattern>& scope, const ScopeRoots& roots,
                                std::string_view request_path,
                                std::optional<std::string_view> range = std::nullopt);

}  // namespace shell
