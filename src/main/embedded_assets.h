#pragma once
// The table of the page's files, generated at build time from the front end's build output
// (tools/embed_assets) and linked into the application and the test host only.
#include <span>

#include "shell/assets.h"

namespace kestu {

std::span<const shell::EmbeddedAsset> embedded_web_assets();

}  // namespace kestu
