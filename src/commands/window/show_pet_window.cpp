#include "commands/window/show_pet_window.h"

#include <string>

namespace kestu::commands {

namespace {

constexpr shell::LogicalPosition kFallbackPlace{20, 20};
constexpr WindowPosition kUnreadablePosition{20, 20};

// Decides whether the window must be placed anew; when it must, the primary display's size
// (if it could be read) is handed back for judging the saved position.
bool needs_placing(shell::AppHandle& app, shell::Window& pet,
                   std::optional<shell::PhysicalSize>& display) {
  auto monitor = app.primary_monitor();
  if (monitor && *monitor) display = (*monitor)->size;
  auto position = pet.outer_position();
  if (!position || !display) return true;
  return is_far_off_screen({position->x, position->y}, *display);
}

void place_anew(shell::AppHandle& app, shell::Window& pet,
                const std::optional<shell::PhysicalSize>& display) {
  auto saved = read_window_position_file(app);
  // A saved place that is itself far off screen would only put the window back out of
  // reach: such a place counts as none.
  if (saved && *saved && !(display && is_far_off_screen(**saved, *display))) {
    (void)pet.set_position({(*saved)->x, (*saved)->y});
  } else {
    (void)pet.set_logical_position(kFallbackPlace);
  }
}

void hide_control_panels(shell::AppHandle& app) {
  for (const std::string& label : app.window_labels()) {
    if (!label.starts_with("main")) continue;
    shell::Window* window = app.window(label);
    if (window == nullptr) continue;
    if (label == "main") {
      (void)window->hide();
    } else {
      (void)window->close();
    }
  }
}

}  // namespace

bool is_far_off_screen(WindowPosition position, shell::PhysicalSize display) {
  const int64_t x = position.x;
  const int64_t y = position.y;
  return x <= -kOffScreenMargin || y <= -kOffScreenMargin ||
         x >= static_cast<int64_t>(display.width) + kOffScreenMargin ||
         y >= static_cast<int64_t>(display.height) + kOffScreenMargin;
}

Result<nlohmann::json> show_pet_window(shell::AppHandle& app, bool hide_main) {
  shell::Window* pet = app.window("pet");
  if (pet == nullptr) return fail("Pet window not found");

  auto minimized = pet->is_minimized();
  if (!minimized) return fail(minimized.error());
  if (*minimized) {
    if (auto restored = pet->unminimize(); !restored) return fail(restored.error());
  }

  std::optional<shell::PhysicalSize> display;
  if (needs_placing(app, *pet, display)) place_anew(app, *pet, display);

  if (auto on_top = pet->set_always_on_top(true); !on_top) return fail(on_top.error());
  if (auto shown = pet->show(); !shown) return fail(shown.error());
  if (auto focused = pet->set_focus(); !focused) return fail(focused.error());

  if (hide_main) hide_control_panels(app);

  WindowPosition reported = kUnreadablePosition;
  if (auto position = pet->outer_position()) {
    reported = {position->x, position->y};
    (void)write_window_position_file(app, reported);
  }

  const bool visible = pet->is_visible().value_or(false);
  const bool is_minimized = pet->is_minimized().value_or(false);
  auto size = pet->outer_size();
  if (!size) return fail(size.error());

  return nlohmann::json{
      {"label", "pet"},
      {"visible", visible},
      {"minimized", is_minimized},
      {"position", {{"x", reported.x}, {"y", reported.y}}},
      {"size", {{"width", size->width}, {"height", size->height}}},
  };
}

}  // namespace kestu::commands
