#pragma once
// The permission check on every call of a shell command ("plugin:<plugin>|<command>"): the
// command must be granted to the calling window, and the call must come from the application's
// own pages. Application commands are never checked.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/result.h"

namespace shell {

// The origin of the application's own pages.
inline constexpr std::string_view kLocalOrigin = "kestu://localhost";

// Which URLs a scoped command may act on. A pattern is "<scheme>://<host><path>", where a path
// ending in "*" matches that prefix followed by anything.
struct UrlScope {
  std::vector<std::string> allow;
  std::vector<std::string> deny;
};

struct Grant {
  std::string command;               // full name, e.g. "plugin:window|hide"
  std::vector<std::string> windows;  // labels, matched exactly
  bool local_only = true;            // only the application's own origin
  std::optional<uint32_t> scope;     // id of a scope the command applies to its arguments
};

struct AclTable {
  std::vector<Grant> grants;
  std::vector<std::pair<uint32_t, UrlScope>> scopes;

  const UrlScope* scope(uint32_t id) const;
};

// The text of a refused call.
std::string not_allowed_by_acl(std::string_view command);

// The grant that admits the call, or the refusal text.
kestu::Result<const Grant*> check_acl(const AclTable& acl, std::string_view command,
                                      std::string_view window_label, std::string_view origin);

}  // namespace shell
