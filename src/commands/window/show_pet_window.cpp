/*
 * Brings the pet window back within reach and answers with its resulting state. The order is
 * restore, place, raise, show, focus, then the control panels, and the final position is read only
 * after that, so the answer reflects where the window ended up. needs_placing collects the
 * displays and hands them on to place_anew, so the current and the saved position are judged
 * against the same set. Placing, panel hiding and saving the position are best effort, while a
 * failed restore, raise, show, focus or size read fails the call.
 */
#include "commands/window/show_pet_window.h"

#include <string>

namespace kestu::commands {

namespace {

constexpr shell::LogicalPosition kFallbackPlace{20, 20};
// Stands in for the answer when the final position cannot be read; it is never written to the
// position file.
constexpr WindowPosition kUnreadablePosition{20, 20};

// Decides whether the window must be placed anew; when it must, the displays (if the primary
// one could be read) are handed back for judging the saved position.
bool needs_placing(shell::AppHandle& app, shell::Window& pet,
                   std::optional<std::vector<ScreenArea>>& screens) {
  auto primary = app.primary_monitor();
  // If the primary display cannot be read, screens stays empty, which below means placing anew. A
  // failed list of the other displays is tolerated: the primary one alone is then used.
  if (primary && *primary) {
    auto monitors = app.available_monitors();
    screens = screen_areas((*primary)->size, monitors ? *monitors : std::vector<shell::Monitor>{});
  }
  auto position = pet.outer_position();
  // With no position or no displays there is nothing to judge by, so the window is placed anew.
  // When screens is empty, place_anew takes a saved position without checking it.
  if (!position || !screens) return true;
  return is_far_off_screen({position->x, position->y}, *screens);
}

void place_anew(shell::AppHandle& app, shell::Window& pet,
                const std::optional<std::vector<ScreenArea>>& screens) {
  auto saved = read_window_position_file(app);
  // A saved place that is itself far off screen would only put the window back out of
  // reach: such a place counts as none.
  if (saved && *saved && !(screens && is_far_off_screen(**saved, *screens))) {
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
    // The "main" window is only hidden, so it can be shown again later; the others with that
    // prefix are closed.
    if (label == "main") {
      (void)window->hide();
    } else {
      (void)window->close();
    }
  }
}

}  // namespace

std::vector<ScreenArea> screen_areas(shell::PhysicalSize primary,
                                     const std::vector<shell::Monitor>& monitors) {
  // If the monitor list also holds the primary display, it appears twice, which does not change
  // the answer since one near display is enough.
  std::vector<ScreenArea> screens{{0, 0, primary.width, primary.height}};
  for (const shell::Monitor& monitor : monitors) {
    screens.push_back(
        {monitor.position.x, monitor.position.y, monitor.size.width, monitor.size.height});
  }
  return screens;
}

bool is_far_off_screen(WindowPosition position, const std::vector<ScreenArea>& screens) {
  const int64_t x = position.x;
  const int64_t y = position.y;
  for (const ScreenArea& s : screens) {
    // For a 1920x1080 display at the origin, x from -499 to 2419 and y from -499 to 1579 count as
    // near, while x = 2420 is too far. With an empty list no position is near.
    const bool near = x > s.x - kOffScreenMargin && y > s.y - kOffScreenMargin &&
                      x < s.x + s.width + kOffScreenMargin && y < s.y + s.height + kOffScreenMargin;
    if (near) return false;
  }
  return true;
}

Result<nlohmann::json> show_pet_window(shell::AppHandle& app, bool hide_main) {
  shell::Window* pet = app.window("pet");
  if (pet == nullptr) return fail("Pet window not found");

  auto minimized = pet->is_minimized();
  if (!minimized) return fail(minimized.error());
  if (*minimized) {
    if (auto restored = pet->unminimize(); !restored) return fail(restored.error());
  }

  std::optional<std::vector<ScreenArea>> screens;
  if (needs_placing(app, *pet, screens)) place_anew(app, *pet, screens);

  if (auto on_top = pet->set_always_on_top(true); !on_top) return fail(on_top.error());
  if (auto shown = pet->show(); !shown) return fail(shown.error());
  if (auto focused = pet->set_focus(); !focused) return fail(focused.error());

  if (hide_main) hide_control_panels(app);

  WindowPosition reported = kUnreadablePosition;
  // Saves the place actually reached, so a later call can fall back on it. A failed write is
  // ignored because the window is already showing.
  if (auto position = pet->outer_position()) {
    reported = {position->x, position->y};
    (void)write_window_position_file(app, reported);
  }

  // State that cannot be read is reported as false rather than failing the call.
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
