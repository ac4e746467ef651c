#pragma once
// Brings the display window ("pet") to the front in a usable place.
#include <nlohmann/json.hpp>

#include "commands/window/window_position.h"
#include "common/result.h"
#include "shell/app_handle.h"
#include "shell/geometry.h"

namespace kestu::commands {

// A window this far beyond an edge of the primary display (physical pixels) is placed anew.
inline constexpr int64_t kOffScreenMargin = 500;

// True when the position lies too far outside a display of this size (its origin is not
// consulted).
bool is_far_off_screen(WindowPosition position, shell::PhysicalSize display);

// Answers {label, visible, minimized, position:{x,y}, size:{width,height}}. With hide_main the
// control panel is hidden and any other window whose label begins with "main" is closed.
Result<nlohmann::json> show_pet_window(shell::AppHandle& app, bool hide_main);

}  // namespace kestu::commands
