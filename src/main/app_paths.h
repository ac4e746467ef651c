#pragma once
// Where the application's folders are on this platform.
#include <filesystem>
#include <string_view>

#include "common/result.h"

namespace kestu {

// $XDG_DATA_HOME/<identifier>, or ~/.local/share/<identifier> when XDG_DATA_HOME is unset,
// empty or relative. Resolved only; nothing is created.
Result<std::filesystem::path> default_app_data_dir(std::string_view identifier);

// The "resources" folder beside the executable.
Result<std::filesystem::path> default_resource_dir();

}  // namespace kestu
