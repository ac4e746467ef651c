#pragma once
// Screens as GDK reports them (logical pixels and an integer scale), turned into physical pixels.
#include <gtk/gtk.h>

#include <optional>
#include <vector>

#include "common/result.h"
#include "shell/geometry.h"

namespace shell::gtk {

Monitor describe_monitor(GdkMonitor* monitor);

// The system's primary screen, else the first one; nullopt when there is none.
kestu::Result<std::optional<Monitor>> primary_monitor();
kestu::Result<std::vector<Monitor>> all_monitors();

// The screen showing most of a realised window, or the one at its position otherwise.
std::optional<Monitor> monitor_of_window(GtkWindow* window);

}  // namespace shell::gtk
