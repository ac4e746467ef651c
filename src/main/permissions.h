#pragma once
// Which of the shell's own commands each window may call (the application's commands need no
// grant).
#include "shell/acl.h"

namespace kestu {

// The opener's scope: https addresses on the official asset host below /releases/macos/.
inline constexpr uint32_t kReleaseUrlScope = 1;

shell::AclTable permission_set();

}  // namespace kestu
