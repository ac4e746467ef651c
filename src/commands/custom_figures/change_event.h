#pragma once
// The event that tells every window the custom-figure list has changed.
#include <string_view>

#include "shell/app_handle.h"

namespace kestu::commands {

inline constexpr std::string_view kCustomFiguresChangedEvent = "custom-figures-changed";

// Emits the event with a null payload to every window, after a change is on disk. Never fails
// towards its caller: the change stands either way and the windows poll the list as well, so a
// failure only goes to standard error.
void emit_custom_figures_changed(shell::AppHandle& app);

}  // namespace kestu::commands
