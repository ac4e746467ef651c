#pragma once
// Runs once when the loop is ready and both configured windows exist: the staged imports an
// earlier run left, the tray, the display window's size and place, and which window comes up by
// the start mode.
#include <chrono>

#include "common/result.h"
#include "shell/app_handle.h"
#include "shell/geometry.h"

namespace kestu {

inline constexpr uint32_t kDisplayWindowStartSide = 300;  // logical pixels
inline constexpr uint32_t kDefaultCornerMargin = 20;      // physical pixels
// In display mode, the longest the hidden control panel's page waits for the display window's.
inline constexpr std::chrono::milliseconds kControlPanelPageWait{3000};

// Near the bottom-right corner of the screen: (W - 300 - 20, H - 300 - 20), at least 0.
shell::PhysicalPosition default_corner(const shell::Monitor& screen);

// Fails only when the tray cannot be built; every window step is best effort.
Status setup_app(shell::AppHandle& app);

}  // namespace kestu
