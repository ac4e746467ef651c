#include "main/main_window.h"

#include "main/config.h"

namespace kestu {

namespace {

constexpr const char* kMainLabel = "main";

}  // namespace

shell::WindowConfig main_window_config() {
  // The configured control panel; a rebuilt one goes wherever the window manager puts it.
  shell::WindowConfig rebuilt = config::main_window_config();
  rebuilt.center = false;
  rebuilt.defer_page_load = false;
  return rebuilt;
}

Status show_main_window(shell::AppHandle& app) {
  for (const std::string& label : app.window_labels()) {
    if (label.size() > std::string_view(kMainLabel).size() && label.starts_with(kMainLabel)) {
      if (shell::Window* extra = app.window(label)) (void)extra->close();
    }
  }
  if (shell::Window* main = app.window(kMainLabel)) {
    // In display mode its page may still be waiting for the display window's (see setup).
    (void)main->load_page();
    if (auto shown = main->show(); !shown) return shown;
    return main->set_focus();
  }
  // Gone: a new one comes up shown and focused.
  auto created = app.create_window(main_window_config());
  if (!created) return fail(created.error());
  attach_main_window_event_handler(app, **created);
  return {};
}

void attach_main_window_event_handler(shell::AppHandle& app, shell::Window& window) {
  (void)app.listen_window_events(window.label(),
                                 [&app, label = window.label()](const std::string& event) {
                                   on_main_window_event(app, label, event);
                                 });
}

void on_main_window_event(shell::AppHandle& app, const std::string& label,
                          const std::string& event) {
  if (event != "close-requested") return;
  // The window stays alive with its page (the background music keeps playing); it only hides.
  if (shell::Window* window = app.window(label)) (void)window->hide();
}

}  // namespace kestu
