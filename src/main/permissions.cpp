/*
 * Builds the table that check_acl searches when a page calls a shell command. Each grant() call
 * adds one entry per command name, and both windows share the window and event commands while
 * "main" alone gets dialogs and URL opening. A command left out of these lists is refused.
 */
#include "main/permissions.h"

#include <initializer_list>
#include <string>

namespace kestu {

shell::AclTable permission_set() {
  shell::AclTable acl;
  // Spells out the full name that check_acl compares: grant("event", {"listen", "unlisten"}, both)
  // adds "plugin:event|listen" and "plugin:event|unlisten", each with its own copy of the labels
  // and local_only true.
  const auto grant = [&](std::string_view plugin, std::initializer_list<std::string_view> commands,
                         std::vector<std::string> windows,
                         std::optional<uint32_t> scope = std::nullopt) {
    for (const auto command : commands) {
      acl.grants.push_back(shell::Grant{
          "plugin:" + std::string(plugin) + "|" + std::string(command), windows, true, scope});
    }
  };
  const std::vector<std::string> both = {"main", "pet"};
  const std::vector<std::string> panel = {"main"};

  // Window queries.
  grant("window",
        {"get_all_windows", "scale_factor",  "inner_position",   "outer_position", "inner_size",
         "outer_size",      "is_fullscreen", "is_minimized",     "is_maximized",   "is_focused",
         "is_decorated",    "is_resizable",  "is_maximizable",   "is_minimizable", "is_closable",
         "is_visible",      "is_enabled",    "is_always_on_top", "title",          "theme"},
        both);
  // Monitor and cursor queries.
  grant("window",
        {"current_monitor", "primary_monitor", "monitor_from_point", "available_monitors",
         "cursor_position"},
        both);
  // Window operations.
  grant("window",
        {"hide", "show", "set_position", "set_size", "set_focus", "set_always_on_top",
         "start_dragging", "unminimize", "internal_toggle_maximize"},
        both);
  // Event subscription.
  grant("event", {"listen", "unlisten"}, both);
  // The control panel's dialogs and the installer's address.
  grant("dialog", {"open", "save", "message", "ask", "confirm"}, panel);
  // The id ties this grant to the entry pushed to acl.scopes below; both must use the same one, or
  // AclTable::scope finds nothing for it.
  grant("opener", {"open_url"}, panel, kReleaseUrlScope);

  acl.scopes.push_back(
      {kReleaseUrlScope,
       shell::UrlScope{{"https://" + std::string(KESTU_OFFICIAL_ASSET_HOST) + "/releases/macos/*"},
                       {}}});
  return acl;
}

}  // namespace kestu
