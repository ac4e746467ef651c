#include "main/setup.h"

#include <algorithm>
#include <iostream>
#include <memory>

#include "commands/custom_figures/staging_folder.h"
#include "commands/window/window_position.h"
#include "main/instance_lock.h"
#include "main/main_window.h"
#include "main/start_mode.h"
#include "main/tray_menu.h"
#include "shell/app_data_dir.h"

namespace kestu {

namespace {

int32_t corner_coordinate(uint32_t extent) {
  const int64_t value =
      static_cast<int64_t>(extent) - kDisplayWindowStartSide - kDefaultCornerMargin;
  return static_cast<int32_t>(std::max<int64_t>(value, 0));
}

// The saved place, else the default corner of the primary screen, else where the shell put it.
void place_display_window(shell::AppHandle& app, shell::Window& pet) {
  auto saved = commands::read_window_position_file(app);
  if (saved && *saved) {
    (void)pet.set_position({(*saved)->x, (*saved)->y});
    return;
  }
  auto screen = app.primary_monitor();
  if (screen && *screen) (void)pet.set_position(default_corner(**screen));
}

// The hidden control panel's page starts once the display window has drawn its figure, or after
// a wait that only a display window failing to draw runs out: started side by side, the two pages
// slow each other's start, and in display mode the figure is what the user waits for. The control
// panel's routines load the page at once whenever the window is shown before that.
void load_control_panel_page_later(shell::AppHandle& app) {
  const auto load = [&app] {
    if (shell::Window* main = app.window("main")) (void)main->load_page();
  };
  (void)app.when_page_ready("pet", load);
  (void)app.post_to_main_after(kControlPanelPageWait, load);
}

}  // namespace

shell::PhysicalPosition default_corner(const shell::Monitor& screen) {
  return {corner_coordinate(screen.size.width), corner_coordinate(screen.size.height)};
}

Status setup_app(shell::AppHandle& app) {
  const StartMode mode = read_start_mode();

  if (auto tray = app.set_tray(tray_config(),
                               [&app](const std::string& item) { on_tray_menu_event(app, item); });
      !tray) {
    return tray;
  }

  if (shell::Window* pet = app.window("pet")) {
    (void)pet->set_size({kDisplayWindowStartSide, kDisplayWindowStartSide});
    place_display_window(app, *pet);
    (void)pet->show();
    if (mode == StartMode::pet) (void)pet->set_focus();
  }

  if (shell::Window* main = app.window("main")) {
    attach_main_window_event_handler(app, *main);
    if (mode == StartMode::pet) {
      (void)main->hide();
      load_control_panel_page_later(app);
    } else {
      (void)main->load_page();
      (void)main->show();
      (void)main->set_focus();
    }
  }
  return {};
}

shell::App::SetupHandler instance_setup() {
  // The handler owns the lock, and the App keeps its handler for as long as it runs.
  auto lock = std::make_shared<AppDataLock>();
  return [lock](shell::App& app) {
    if (auto data_dir = ensure_app_data_dir(app)) {
      *lock = AppDataLock::take(*data_dir);
    } else {
      std::cerr << "Failed to create the app data directory: " << data_dir.error() << "\n";
    }
    if (lock->alone()) {
      // Imports staged by an earlier run can never be committed or cancelled now; those of
      // another running instance can, so they are left alone.
      commands::empty_staging_area(app);
      commands::tidy_figure_folders(app);
      lock->share();
    }
    return setup_app(app);
  };
}

}  // namespace kestu
