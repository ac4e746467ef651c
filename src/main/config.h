#pragma once
// The configuration compiled into the executable: product identity, the two windows, the page's
// content security policy and the asset-protocol scope.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "shell/app_context.h"
#include "shell/backend.h"

namespace kestu::config {

inline constexpr std::string_view kProductName = "Vellicor";
inline constexpr std::string_view kVersion = "0.1.4";
inline constexpr std::string_view kIdentifier = "com.kestu.desktop-display";
inline constexpr std::string_view kPackageName = "kestu-desktop-display";

// The display window and the control panel, as created at start.
shell::WindowConfig pet_window_config();
shell::WindowConfig main_window_config();
// Both, in the order they are created: "pet", then "main".
std::vector<shell::WindowConfig> window_configs();

std::string content_security_policy();

// The five patterns the asset protocol serves.
std::vector<shell::ScopePattern> asset_scope();

// The default window icon, also the tray's: 32 x 32 straight RGBA, row by row, a green disc
// with a soft edge (centre colour #7CBC96).
std::vector<uint8_t> default_window_icon_rgba();
inline constexpr uint32_t kDefaultWindowIconSize = 32;

// The whole context, with the page's asset table.
shell::AppContext make_app_context(std::span<const shell::EmbeddedAsset> assets);

}  // namespace kestu::config
