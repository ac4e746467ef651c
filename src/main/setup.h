#pragma once
// Runs once when the loop is ready and both configured windows exist: the tray, the display
// window's size and place, and which window comes up by the start mode; for a running instance
// also what an earlier run left in the custom-figure store.
#include <chrono>

#include "common/result.h"
#include "shell/app.h"
#include "shell/app_handle.h"
#include "shell/geometry.h"

namespace kestu {

inline constexpr uint32_t kDisplayWindowStartSide = 300;  // logical pixels
inline constexpr uint32_t kDefaultCornerMargin = 20;      // physical pixels
// In display mode, the longest the hidden control panel's page waits for the display window's.
// Only a display window that never draws its figure lets it run out: on a busy machine the
// figure takes several seconds, and a page started beside it slows it further.
inline constexpr std::chrono::milliseconds kControlPanelPageWait{15000};

// Near the bottom-right corner of the screen: (W - 300 - 20, H - 300 - 20), at least 0.
shell::PhysicalPosition default_corner(const shell::Monitor& screen);

// Fails only when the tray cannot be built; every window step is best effort.
Status setup_app(shell::AppHandle& app);

// The setup of a running instance of the program (for App::set_setup): takes the instance's
// lock of the app data folder and holds it for as long as the App keeps the handler; when no
// other instance uses the folder, removes the staged imports and the empty figure folders that
// earlier runs left; then setup_app.
shell::App::SetupHandler instance_setup();

}  // namespace kestu
