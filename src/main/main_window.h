#pragma once
// The control panel ("main"): never closed by the user (a close request hides it), shown
// again (or rebuilt when gone) through show_main_window.
#include <string>

#include "common/result.h"
#include "shell/app_handle.h"
#include "shell/backend.h"

namespace kestu {

// The control panel as it is rebuilt when it no longer exists.
shell::WindowConfig main_window_config();

// Closes every other window whose label begins with "main", then shows and focuses "main",
// rebuilding it when it is gone. Also the command of the same name.
Status show_main_window(shell::AppHandle& app);

// Makes a close request of this window hide it instead.
void attach_main_window_event_handler(shell::AppHandle& app, shell::Window& window);

void on_main_window_event(shell::AppHandle& app, const std::string& label,
                          const std::string& event);

}  // namespace kestu
