#pragma once
// The application's AppIndicator. Where no status-notifier host runs, the indicator stands in
// with a GtkStatusIcon in an XEmbed system tray; this one builds that icon whole (file, title,
// visibility) in one step. The library's own stand-in names the icon after GTK has shown it, which
// makes GTK take the icon's tray window down and up again while its first configure request is
// pending, and the answer to that request then thaws updates that the new window never froze
// ("gdk_window_thaw_toplevel_updates: assertion ... failed" at start).
#include <libayatana-appindicator/app-indicator.h>

namespace shell::gtk {

// Like app_indicator_new_with_path: the icon is the PNG file <icon_dir>/<icon_name>.png.
AppIndicator* new_tray_indicator(const char* id, const char* icon_name, const char* icon_dir);

}  // namespace shell::gtk
