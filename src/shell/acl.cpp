/*
 * Decides whether a window may call a shell command by searching the grants in order for the first
 * that fits command, origin and window.
 */
#include "shell/acl.h"

#include <algorithm>

#include "shell/ascii.h"

namespace shell {

const UrlScope* AclTable::scope(uint32_t id) const {
  for (const auto& [scope_id, scope] : scopes) {
    if (scope_id == id) return &scope;
  }
  return nullptr;
}

std::string not_allowed_by_acl(std::string_view command) {
  return "Command " + std::string(command) + " not allowed by ACL";
}

// The returned pointer refers into acl.grants, so it holds only while that vector is left
// unchanged.
kestu::Result<const Grant*> check_acl(const AclTable& acl, std::string_view command,
                                      std::string_view window_label, std::string_view origin) {
  const bool local = ascii_iequals(origin, kLocalOrigin);
  for (const Grant& grant : acl.grants) {
    if (grant.command != command) continue;
    // A failed condition moves on to the next grant, so several grants may name the same command.
    if (grant.local_only && !local) continue;
    if (std::ranges::find(grant.windows, window_label) != grant.windows.end()) return &grant;
  }
  return kestu::fail(not_allowed_by_acl(command));
}

}  // namespace shell
