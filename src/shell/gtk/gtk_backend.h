#pragma once
// The real application's backend: GTK 3 windows with WebKitGTK 4.1 web views and an Ayatana
// AppIndicator tray item, in one GtkApplication (a second launch activates the running one).
#include <filesystem>
#include <memory>
#include <string>

#include "shell/backend.h"

namespace shell {

struct GtkBackendOptions {
  std::string application_id = "com.kestu.desktop-display";
  // The name that windows and dialogs without a title of their own show; empty leaves GLib's
  // default, the program's file name.
  std::string application_name;
  // Website data (local storage and the like) of every web view; empty means
  // <XDG data home>/<application_id>/webview.
  std::filesystem::path web_data_dir;
  // Web caches; empty means <XDG cache home>/<application_id>/webview.
  std::filesystem::path web_cache_dir;
  // Files the session needs while it runs (the tray icon); empty means
  // <XDG runtime dir>/<application_id>.
  std::filesystem::path runtime_dir;
};

// Windows must be created from within run()'s `ready` callback: only the first instance gets
// there; a second launch hands over to the running instance (its reopen handler) and its
// run() returns 0 at once. run() returns 101 when no display can be opened.
std::unique_ptr<Backend> make_gtk_backend(GtkBackendOptions options = {});

}  // namespace shell
