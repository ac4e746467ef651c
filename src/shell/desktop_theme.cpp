/*
 * Decides from the flag first, and only without it from the last characters of the theme's name.
 */
#include "shell/desktop_theme.h"

#include "shell/ascii.h"

namespace shell {

std::string_view theme_from(bool prefer_dark, std::string_view theme_name) {
  if (prefer_dark) return "dark";
  constexpr std::string_view kDark = "dark";
  // Strictly longer, so that a separator exists: in "Adwaita-dark" it is at 12 - 4 - 1 = 7.
  if (theme_name.size() > kDark.size()) {
    const char separator = theme_name[theme_name.size() - kDark.size() - 1];
    const bool dark_suffix =
        ascii_iequals(theme_name.substr(theme_name.size() - kDark.size()), kDark);
    if (dark_suffix && (separator == '-' || separator == ':')) return "dark";
  }
  return "light";
}

}  // namespace shell
