#pragma once
// Everything the App is built from: the compiled-in configuration, permission set and page
// assets, fixed once at start.
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "common/result.h"
#include "shell/acl.h"
#include "shell/asset_scope.h"
#include "shell/assets.h"
#include "shell/backend.h"

namespace shell {

struct AppContext {
  std::string product_name;
  std::string version;
  std::string identifier;  // also names the app data directory
  // Created at start, in this order, before setup runs.
  std::vector<WindowConfig> windows;
  // Every window's icon unless its config names its own: square RGBA rows of this many pixels.
  std::vector<uint8_t> window_icon_rgba;
  uint32_t window_icon_size = 0;
  std::string content_security_policy;
  std::vector<ScopePattern> asset_scope;
  AclTable acl;
  std::span<const EmbeddedAsset> assets;
  // Scripts every page gets before its own.
  std::vector<std::string> init_scripts;
};

// Where the App finds its folders (resolved by the caller; an error is answered to whoever asks).
struct AppPaths {
  kestu::Result<std::filesystem::path> app_data_dir = kestu::fail("no app data directory");
  kestu::Result<std::filesystem::path> resource_dir = kestu::fail("no resource directory");
};

}  // namespace shell
