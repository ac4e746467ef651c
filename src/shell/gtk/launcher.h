#pragma once
// Hands addresses and files to the desktop: always by argument vector, never through a shell.
#include <filesystem>
#include <string>
#include <vector>

#include "common/result.h"

namespace shell::gtk {

// Starts a program found on PATH without waiting for it; the child is reaped when it ends.
kestu::Status spawn_detached(const std::vector<std::string>& argv);

// xdg-open <url>.
kestu::Status open_url(const std::string& url);

// Asks the file manager to show the item selected (org.freedesktop.FileManager1); when no file
// manager answers that call, opens the folder holding the item.
kestu::Status reveal_item(const std::filesystem::path& path);

}  // namespace shell::gtk
