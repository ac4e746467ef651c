#pragma once
// File choosers and message dialogs. Each answers exactly once, later, on the main thread.
#include <gtk/gtk.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "shell/backend.h"

namespace shell::gtk {

void show_open_dialog(GtkWindow* parent, const FileDialogOptions& options,
                      std::function<void(std::optional<std::vector<std::string>>)> done);
void show_save_dialog(GtkWindow* parent, const FileDialogOptions& options,
                      std::function<void(std::optional<std::string>)> done);
void show_message_dialog(GtkWindow* parent, const MessageDialogOptions& options,
                         std::function<void(bool accepted)> done);

// "glb" -> "*.[gG][lL][bB]": file names match whatever the case of their extension.
std::string extension_pattern(const std::string& extension);

}  // namespace shell::gtk
