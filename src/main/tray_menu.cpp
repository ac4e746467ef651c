/*
 * Describes the tray item and carries out its menu choices. The ids in tray_config() come back as
 * item_id in on_tray_menu_event(), so an id changed in one must be changed in the other.
 */
#include "main/tray_menu.h"

#include "commands/window/show_pet_window.h"
#include "main/config.h"
#include "main/main_window.h"

namespace kestu {

shell::TrayConfig tray_config() {
  shell::TrayConfig tray;
  tray.tooltip = "Vellicor";
  tray.items = {
      {"show_pet", "显示展柜"},
      {"hide_pet", "隐藏展柜"},
      {"show_main", "打开控制面板"},
      {"", ""},  // separator
      {"quit", "退出"},
  };
  tray.icon_size = config::kDefaultWindowIconSize;
  tray.icon_rgba = config::default_window_icon_rgba();
  return tray;
}

void on_tray_menu_event(shell::AppHandle& app, const std::string& item_id) {
  if (item_id == "show_pet") {
    (void)commands::show_pet_window(app, false);
  } else if (item_id == "hide_pet") {
    // The lookup gives null when the window is gone, and there is then nothing to hide.
    if (shell::Window* pet = app.window("pet")) (void)pet->hide();
  } else if (item_id == "show_main") {
    (void)show_main_window(app);
  } else if (item_id == "quit") {
    app.exit(0);
  }
}

}  // namespace kestu
