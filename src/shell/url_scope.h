#pragma once
// Judges a URL against a UrlScope (see acl.h) on the URL as curl's URL parser reads it.
#include <string>
#include <string_view>

#include "common/result.h"
#include "shell/acl.h"

namespace shell {

// The URL as it will be handed on (normalised by the parser) when the scope admits it, else
// "Not allowed to open url <url>". A URL is admitted when an allow pattern matches and no deny
// pattern does. A match needs the pattern's scheme, its host (ASCII case-insensitive), the
// scheme's default port, no user name or password, and the pattern's path; a path with a ".."
// segment (also percent-encoded) or a backslash never matches.
kestu::Result<std::string> judge_url(const UrlScope& scope, std::string_view url);

}  // namespace shell
