#include "shell/desktop_theme.h"

#include <gtest/gtest.h>

namespace {

TEST(DesktopTheme, DarkWhenPreferredOrNamedDarkElseLight) {
  const struct {
    bool prefer_dark;
    const char* theme_name;
    const char* theme;
  } cases[] = {
      {false, "Adwaita", "light"},
      {false, "", "light"},
      {true, "Adwaita", "dark"},
      {true, "", "dark"},
      {false, "Adwaita-dark", "dark"},
      {false, "Arc-Dark", "dark"},
      {false, "Adwaita:dark", "dark"},  // GTK_THEME's variant form
      {false, "Darkness", "light"},     // "dark" elsewhere in the name does not count
      {false, "Greybird-darker", "light"},
      {false, "Moondark", "light"},
      {false, "dark", "light"},  // a suffix needs a name before it
      {false, "-dark", "dark"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(shell::theme_from(c.prefer_dark, c.theme_name), c.theme)
        << c.prefer_dark << " " << c.theme_name;
  }
}

}  // namespace
