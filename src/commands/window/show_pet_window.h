#pragma once
// Brings the display window ("pet") to the front in a usable place.
#include <vector>

#include <nlohmann/json.hpp>

#include "commands/window/window_position.h"
#include "common/result.h"
#include "shell/app_handle.h"
#include "shell/geometry.h"

namespace kestu::commands {

// A window this far beyond every edge of every display (physical pixels) is placed anew.
inline constexpr int64_t kOffScreenMargin = 500;

// A display's rectangle in physical pixels.
struct ScreenArea {
  int64_t x = 0;
  int64_t y = 0;
  int64_t width = 0;
  int64_t height = 0;
};

// The displays a window may stand on: the primary display measured from the origin (its own
// position is not consulted), and every other attached display at its own place.
std::vector<ScreenArea> screen_areas(shell::PhysicalSize primary,
                                     const std::vector<shell::Monitor>& monitors);

// True when the position lies too far outside every one of the displays.
bool is_far_off_screen(WindowPosition position, const std::vector<ScreenArea>& screens);

// Answers {label, visible, minimized, position:{x,y}, size:{width,height}}. With hide_main the
// control panel is hidden and any other window whose label begins with "main" is closed.
Result<nlohmann::json> show_pet_window(shell::AppHandle& app, bool hide_main);

}  // namespace kestu::commands
