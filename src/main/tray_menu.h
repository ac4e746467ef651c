#pragma once
// The tray item: its menu, tooltip and icon, and what each menu item does.
#include <cstdint>
#include <string>
#include <vector>

#include "shell/app_handle.h"
#include "shell/backend.h"

namespace kestu {

// "显示展柜", "隐藏展柜", "打开控制面板", a separator and "退出", tooltip "Vellicor"; the
// window icon, as the indicator needs an image to be seen at all.
shell::TrayConfig tray_config();

// Carries out the chosen item; results and errors are dropped, unknown ids ignored.
void on_tray_menu_event(shell::AppHandle& app, const std::string& item_id);

}  // namespace kestu
