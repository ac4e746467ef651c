#pragma once
// Commands that read or remove custom figures.
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "common/result.h"
#include "shell/app_handle.h"

namespace kestu::commands {

// Every readable figure, newest importedAt first; equal times keep the folder order.
Result<nlohmann::ordered_json> list_custom_figures(shell::AppHandle& app);

// The figure's "model.glb" when it is a regular file, else null.
Result<std::optional<std::string>> get_custom_model_path(shell::AppHandle& app,
                                                         const std::string& id);

// The thumbnail the figure's record names when it is a regular file, else null. A missing or
// unreadable record is an error.
Result<std::optional<std::string>> get_custom_thumbnail_path(shell::AppHandle& app,
                                                             const std::string& id);

// Removes the figure's folder (a symbolic link there is removed as a link). Nothing at all
// there answers null without an event.
Status delete_custom_figure(shell::AppHandle& app, const std::string& id);

// Shows the figure's model in the desktop's file manager.
Status reveal_custom_figure(shell::AppHandle& app, const std::string& id);

}  // namespace kestu::commands
