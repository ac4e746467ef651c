/*
 * Builds the start-up settings the shell runs with, ending in one context that make_app_context
 * assembles from the other functions here. Each function returns a fresh value and keeps no state,
 * so they can be called in any order. The content policy limits what a page may load, while the
 * asset scope limits which local files the asset scheme serves, so a new kind of local media may
 * need a change in both.
 */
#include "main/config.h"

#include <algorithm>
#include <cmath>

#include "main/permissions.h"

namespace kestu::config {

shell::WindowConfig pet_window_config() {
  shell::WindowConfig pet;
  pet.label = "pet";
  pet.url_path = "/pet";
  pet.title = std::string(kProductName);
  // The size is fixed at 288 x 360, since resizing is turned off below.
  pet.inner_size = {288, 360};
  pet.resizable = false;
  // Transparency works together with the missing frame and shadow: either of those would outline
  // the window's rectangle around what the page draws.
  pet.transparent = true;
  pet.decorations = false;
  pet.shadow = false;
  pet.always_on_top = true;
  pet.skip_taskbar = true;
  // Lets the click that activates the window reach the page too, so no second click is needed.
  pet.accept_first_mouse = true;
  return pet;
}

shell::WindowConfig main_window_config() {
  shell::WindowConfig main;
  main.label = "main";
  main.url_path = "/main";
  main.title = std::string(kProductName);
  main.inner_size = {1200, 800};
  main.min_inner_size = shell::LogicalSize{960, 600};
  // 1200 x 800 and a title bar are taller than a 1366 x 768 laptop screen.
  main.fit_work_area = true;
  main.center = true;
  // Setup starts the page: at once in desktop mode, after the display window's in display mode.
  main.defer_page_load = true;
  return main;
}

std::vector<shell::WindowConfig> window_configs() {
  return {pet_window_config(), main_window_config()};
}

std::string content_security_policy() {
  // 'self' is the app scheme's origin (kestu://localhost); local files come from the asset
  // scheme's origin.
  constexpr std::string_view kAssetOrigin = "asset://localhost";
  std::string policy;
  // Appends one directive, writing the separator before it unless the policy is still empty, so
  // the text has no trailing semicolon: "default-src 'self'; img-src 'self' blob: ...".
  const auto directive = [&](std::string_view name,
                             std::initializer_list<std::string_view> sources) {
    if (!policy.empty()) policy += "; ";
    policy += name;
    for (const auto source : sources) {
      policy += ' ';
      policy += source;
    }
  };
  // The fallback for resource kinds without a directive of their own, fonts for example.
  directive("default-src", {"'self'"});
  directive("img-src", {"'self'", "blob:", "asset:", kAssetOrigin});
  directive("media-src", {"'self'", "blob:", "asset:", kAssetOrigin});
  // three's Draco and Meshopt decoders compile WebAssembly, and Draco decodes in a worker
  // made from a blob address; nothing wider than that is admitted.
  directive("script-src", {"'self'", "'unsafe-inline'", "'wasm-unsafe-eval'"});
  directive("worker-src", {"'self'", "blob:"});
  directive("style-src", {"'self'", "'unsafe-inline'"});
  // HTTPS may go to any host, but plain HTTP and WebSocket only to the loopback names, on any
  // port.
  directive("connect-src", {"'self'", "blob:", "https:", "http://127.0.0.1:*", "http://localhost:*",
                            "https://127.0.0.1:*", "https://localhost:*", "ws://127.0.0.1:*",
                            "ws://localhost:*", "asset:", kAssetOrigin});
  return policy;
}

std::vector<shell::ScopePattern> asset_scope() {
  using shell::ScopeBase;
  return {
      {ScopeBase::resources, "models/**"},
      {ScopeBase::resources, "audio/**"},
      {ScopeBase::app_data, "models/**"},
      {ScopeBase::app_data, "custom-models/**"},
      {ScopeBase::app_data, "custom-models/.staging/**"},
  };
}

std::vector<uint8_t> default_window_icon_rgba() {
  constexpr uint32_t size = kDefaultWindowIconSize;
  constexpr double centre = size / 2.0;
  constexpr double radius = size / 2.0 - 1.0;
  constexpr double feather = size / 16.0;  // width of the soft edge
  std::vector<uint8_t> rgba(static_cast<size_t>(size) * size * 4);
  for (uint32_t row = 0; row < size; ++row) {
    for (uint32_t column = 0; column < size; ++column) {
      // Adding 0.5 measures from the pixel's centre, which keeps the disc symmetrical.
      const double distance = std::hypot(column + 0.5 - centre, row + 0.5 - centre);
      // With size 32 the radius is 15 and the feather 2, so coverage falls from 1 at distance 14
      // to 0 at 16. Row 0, column 16 lies about 15.51 away, giving 0.246 and an alpha of 63.
      const double coverage = std::clamp((radius - distance) / feather + 0.5, 0.0, 1.0);
      uint8_t* pixel = &rgba[(static_cast<size_t>(row) * size + column) * 4];
      pixel[0] = 0x7C;
      pixel[1] = 0xBC;
      pixel[2] = 0x96;
      pixel[3] = static_cast<uint8_t>(std::lround(coverage * 255.0));
    }
  }
  return rgba;
}

shell::AppContext make_app_context(std::span<const shell::EmbeddedAsset> assets) {
  shell::AppContext context;
  context.product_name = std::string(kProductName);
  context.version = std::string(kVersion);
  context.identifier = std::string(kIdentifier);
  context.windows = window_configs();
  context.window_icon_rgba = default_window_icon_rgba();
  // Must match the edge length the pixel buffer was drawn with; both come from the same constant.
  context.window_icon_size = kDefaultWindowIconSize;
  context.content_security_policy = content_security_policy();
  context.asset_scope = asset_scope();
  context.acl = permission_set();
  context.assets = assets;
  return context;
}

}  // namespace kestu::config
