#include "main/tray_menu.h"

#include <algorithm>
#include <cmath>

#include "commands/window/show_pet_window.h"
#include "main/main_window.h"

namespace kestu {

std::vector<uint8_t> green_disc_icon(uint32_t size) {
  std::vector<uint8_t> rgba(static_cast<size_t>(size) * size * 4);
  const double centre = size / 2.0;
  const double radius = size / 2.0 - 1.0;
  const double feather = size / 16.0;  // width of the soft edge
  for (uint32_t row = 0; row < size; ++row) {
    for (uint32_t column = 0; column < size; ++column) {
      const double distance = std::hypot(column + 0.5 - centre, row + 0.5 - centre);
      const double coverage = std::clamp((radius - distance) / feather + 0.5, 0.0, 1.0);
      uint8_t* pixel = &rgba[(static_cast<size_t>(row) * size + column) * 4];
      pixel[0] = 0x7C;
      pixel[1] = 0xBC;
      pixel[2] = 0x96;
      pixel[3] = static_cast<uint8_t>(std::lround(coverage * 255.0));
    }
  }
  return rgba;
}

shell::TrayConfig tray_config() {
  shell::TrayConfig config;
  config.tooltip = "Vellicor";
  config.items = {
      {"show_pet", "显示展柜"},
      {"hide_pet", "隐藏展柜"},
      {"show_main", "打开控制面板"},
      {"", ""},  // separator
      {"quit", "退出"},
  };
  config.icon_size = kTrayIconSize;
  config.icon_rgba = green_disc_icon(kTrayIconSize);
  return config;
}

void on_tray_menu_event(shell::AppHandle& app, const std::string& item_id) {
  if (item_id == "show_pet") {
    (void)commands::show_pet_window(app, false);
  } else if (item_id == "hide_pet") {
    if (shell::Window* pet = app.window("pet")) (void)pet->hide();
  } else if (item_id == "show_main") {
    (void)show_main_window(app);
  } else if (item_id == "quit") {
    app.exit(0);
  }
}

}  // namespace kestu
