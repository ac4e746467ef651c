#pragma once
// The desktop's colour scheme as the window queries answer it.
#include <string_view>

namespace shell {

// "dark" when the desktop asks applications for the dark variant, or when its theme is a dark
// one: a name ending in "-dark" ("Adwaita-dark", "Arc-Dark") or, as GTK_THEME spells it, a
// ":dark" variant ("Adwaita:dark"). Anything else is "light".
std::string_view theme_from(bool prefer_dark, std::string_view theme_name);

}  // namespace shell
