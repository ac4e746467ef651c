/*
 * Keeps a window as plain state with no real surface behind it. The constructor copies the
 * configuration into that state and places the window on the primary monitor; setters then edit
 * the state and queries read it back. Each operation and query defined here passes through
 * alive(), so they fail once close() has run. Position is held in physical pixels but size in
 * logical ones, so a physical size is derived on demand from the scale of the screen under the
 * top-left corner.
 */
#include "shell/headless/headless_window.h"

#include <cmath>

#include "shell/headless/headless_backend.h"
#include "shell/window_fit.h"

namespace shell::headless {

namespace {

// Negative products are raised to 0 before the cast to unsigned, then rounded to the nearest
// pixel: 100.5 at scale 1.25 is 125.625 and gives 126.
uint32_t to_physical(double logical, double scale) {
  return static_cast<uint32_t>(std::lround(std::max(0.0, logical * scale)));
}

}  // namespace

HeadlessWindow::HeadlessWindow(HeadlessBackend& backend, WindowConfig config)
    : backend_(&backend), config_(std::move(config)) {
  state_.size = config_.inner_size;
  state_.always_on_top = config_.always_on_top;
  state_.visible = config_.visible;
  // With a deferred load this stays false until load_page() is called.
  state_.page_loading = !config_.defer_page_load;
  const auto primary = backend.primary_monitor();
  // Two checks: the query must have succeeded, and it must have found a monitor. Otherwise the
  // configured size and the default position stand.
  if (primary && *primary) {
    const Monitor& screen = **primary;
    state_.position = screen.position;
    // No frame here: the inner size alone has to fit.
    const LogicalRect area = logical_work_area(screen);
    // Fitting comes before placing, because the placement below works with the size that is
    // finally used.
    if (config_.fit_work_area) {
      state_.size = fit_inner_size(state_.size, config_.min_inner_size, area, {});
    }
    // Placement is computed in logical pixels and scaled back. At scale 1.5 a screen corner at x
    // 1920 enters as 1280, and a resulting x of 1300 is stored as 1950. With neither option set,
    // the window stays at the screen's corner.
    if (config_.center || config_.fit_work_area) {
      const double scale = screen.scale_factor;
      const LogicalPosition at{screen.position.x / scale, screen.position.y / scale};
      const LogicalPosition place = frame_position_in(area, state_.size, at, config_.center);
      state_.position = {static_cast<int32_t>(std::lround(place.x * scale)),
                         static_cast<int32_t>(std::lround(place.y * scale))};
    }
  }
}

Status HeadlessWindow::alive() const {
  if (state_.closed) return kestu::fail("window has been closed");
  return {};
}

Status HeadlessWindow::show() {
  if (auto ok = alive(); !ok) return ok;
  state_.visible = true;
  return {};
}

Status HeadlessWindow::hide() {
  if (auto ok = alive(); !ok) return ok;
  state_.visible = false;
  state_.focused = false;
  return {};
}

Status HeadlessWindow::load_page() {
  if (auto ok = alive(); !ok) return ok;
  state_.page_loading = true;
  return {};
}

Status HeadlessWindow::close() {
  if (auto ok = alive(); !ok) return ok;
  state_.closed = true;
  state_.visible = false;
  state_.focused = false;
  // The state already says closed when the backend is told. A repeated close() stops at alive()
  // and does not get here.
  backend_->window_closed(config_.label);
  return {};
}

Status HeadlessWindow::set_focus() {
  if (auto ok = alive(); !ok) return ok;
  // The window holds no list of its siblings, so the focus change is left to the backend instead
  // of being written to state_ here.
  backend_->focus_only(this);
  return {};
}

Status HeadlessWindow::unminimize() {
  if (auto ok = alive(); !ok) return ok;
  state_.minimized = false;
  return {};
}

Status HeadlessWindow::set_always_on_top(bool on) {
  if (auto ok = alive(); !ok) return ok;
  state_.always_on_top = on;
  return {};
}

Status HeadlessWindow::set_position(PhysicalPosition position) {
  if (auto ok = alive(); !ok) return ok;
  state_.position = position;
  return {};
}

Status HeadlessWindow::set_logical_position(LogicalPosition position) {
  if (auto ok = alive(); !ok) return ok;
  // The scale is that of the screen the window is on before the move: from a screen at 2.0, {100,
  // 50} is stored as {200, 100}.
  const auto scale = scale_factor().value_or(1.0);
  state_.position = {static_cast<int32_t>(std::lround(position.x * scale)),
                     static_cast<int32_t>(std::lround(position.y * scale))};
  return {};
}

Status HeadlessWindow::set_size(LogicalSize size) {
  if (auto ok = alive(); !ok) return ok;
  // Stored as given, without applying the configured minimum. Being logical, it yields another
  // physical size once the window sits on a screen with a different scale.
  state_.size = size;
  return {};
}

Status HeadlessWindow::start_dragging() {
  if (auto ok = alive(); !ok) return ok;
  ++state_.drags;
  return {};
}

Status HeadlessWindow::toggle_maximize() {
  if (auto ok = alive(); !ok) return ok;
  state_.maximized = !state_.maximized;
  return {};
}

Result<bool> HeadlessWindow::is_visible() const { return if_alive(state_.visible); }

Result<bool> HeadlessWindow::is_minimized() const { return if_alive(state_.minimized); }

Result<bool> HeadlessWindow::is_maximized() const { return if_alive(state_.maximized); }

Result<bool> HeadlessWindow::is_focused() const { return if_alive(state_.focused); }

Result<bool> HeadlessWindow::is_fullscreen() const { return if_alive(state_.fullscreen); }

Result<bool> HeadlessWindow::is_enabled() const { return if_alive(state_.enabled); }

Result<bool> HeadlessWindow::is_always_on_top() const { return if_alive(state_.always_on_top); }

// The argument is evaluated before if_alive() checks, so the backend is asked even for a closed
// window and its answer is dropped.
Result<std::string> HeadlessWindow::theme() const { return if_alive(backend_->theme()); }

Result<PhysicalPosition> HeadlessWindow::outer_position() const {
  return if_alive(state_.position);
}

Result<PhysicalPosition> HeadlessWindow::inner_position() const { return outer_position(); }

Result<PhysicalSize> HeadlessWindow::outer_size() const { return inner_size(); }

Result<PhysicalSize> HeadlessWindow::inner_size() const {
  if (auto ok = alive(); !ok) return kestu::fail(ok.error());
  const double scale = scale_factor().value_or(1.0);
  // A logical 800 x 600 at scale 1.25 is reported as 1000 x 750.
  return PhysicalSize{to_physical(state_.size.width, scale),
                      to_physical(state_.size.height, scale)};
}

Result<double> HeadlessWindow::scale_factor() const {
  if (auto ok = alive(); !ok) return kestu::fail(ok.error());
  // The screen holding the top-left corner decides (the size depends on the scale).
  if (auto screen = backend_->monitor_at(state_.position.x, state_.position.y)) {
    return screen->scale_factor;
  }
  // A corner outside the known screens takes the primary monitor's scale, and 1.0 if there is
  // none. So this fails only for a closed window.
  auto primary = backend_->primary_monitor();
  return primary && *primary ? (*primary)->scale_factor : 1.0;
}

Result<std::optional<Monitor>> HeadlessWindow::current_monitor() const {
  if (auto ok = alive(); !ok) return kestu::fail(ok.error());
  // Dereferenced below without a check: inner_size() fails only for a closed window, which was
  // ruled out above.
  const auto size = inner_size();
  const double x = state_.position.x + size->width / 2.0;
  const double y = state_.position.y + size->height / 2.0;
  // The centre decides here, unlike in scale_factor(). With screens side by side that meet at x
  // 1920, a window at x 1800 and 800 wide has its centre at 2200, so the right one is reported
  // while the scale comes from the left. The corner is tried only when the centre is on no screen.
  if (auto screen = backend_->monitor_at(x, y)) return screen;
  return backend_->monitor_at(state_.position.x, state_.position.y);
}

}  // namespace shell::headless
