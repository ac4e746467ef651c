#include "shell/gtk/window_drag.h"

#include <cmath>

namespace shell::gtk {

namespace {

int to_int(double value) { return static_cast<int>(std::lround(value)); }

GdkPoint pointer_now(GtkWidget* widget) {
  GdkDevice* pointer =
      gdk_seat_get_pointer(gdk_display_get_default_seat(gtk_widget_get_display(widget)));
  GdkPoint at{};
  gdk_device_get_position(pointer, nullptr, &at.x, &at.y);
  return at;
}

}  // namespace

void WindowDrag::pressed(const GdkEventButton& event) {
  late_end_.stop();
  taken_.stop();
  std::optional<GdkPoint> frame;
  if (auto placed = placement_.placed_frame()) frame = GdkPoint{placed->x, placed->y};
  press_ = Press{};
  press_->button = event.button;
  press_->at = {to_int(event.x_root), to_int(event.y_root)};
  press_->time = event.time;
  press_->frame = frame;
}

void WindowDrag::released(const GdkEventButton& event) {
  if (press_ && press_->button == event.button && !press_->released_at) {
    press_->released_at = GdkPoint{to_int(event.x_root), to_int(event.y_root)};
  }
}

void WindowDrag::stop() {
  watch_.stop();
  taken_.stop();
  late_end_.stop();
  if (release_wait_ != 0) g_source_remove(release_wait_);
  release_wait_ = 0;
}

void WindowDrag::start() {
  if (!press_) {
    // No press seen yet: a move by the window manager from wherever the pointer is, while the
    // button is held.
    if (!pointer_button_held(view_, GDK_BUTTON_PRIMARY)) return;
    const GdkPoint at = pointer_now(view_);
    gtk_window_begin_move_drag(window_, GDK_BUTTON_PRIMARY, at.x, at.y, GDK_CURRENT_TIME);
    watch_.start(window_, GDK_BUTTON_PRIMARY, [this](guint button) { move_ended(button); });
    return;
  }
  if (!press_->released_at && pointer_button_held(view_, press_->button)) {
    taken_.watch(GTK_WIDGET(window_), press_->button);
    gtk_window_begin_move_drag(window_, static_cast<gint>(press_->button), press_->at.x,
                               press_->at.y, press_->time);
    watch_.start(window_, press_->button, [this](guint button) { move_ended(button); });
    return;
  }
  // A busy page asks only once the button is up. Window managers start a move asked for with no
  // button held all the same, and the window would then follow the pointer until the next click:
  // the window is moved by the pointer's travel instead, once.
  if (press_->travelled) return;
  press_->travelled = true;
  if (press_->released_at) {
    move_by_travel();
    return;
  }
  // The X server has the button up but its release is still queued: it comes first.
  if (release_wait_ == 0) {
    release_wait_ = g_idle_add_full(G_PRIORITY_DEFAULT_IDLE, on_release_queued, this, nullptr);
  }
}

gboolean WindowDrag::on_release_queued(gpointer data) {
  auto* self = static_cast<WindowDrag*>(data);
  self->release_wait_ = 0;
  // A release the window never got (another client took it) ends where the pointer is now.
  if (self->press_ && !self->press_->released_at) {
    self->press_->released_at = pointer_now(self->view_);
  }
  self->move_by_travel();
  return G_SOURCE_REMOVE;
}

void WindowDrag::move_by_travel() {
  if (!press_ || !press_->released_at) return;
  std::optional<GdkPoint> from = press_->frame;
  if (!from) {
    if (auto placed = placement_.placed_frame()) from = GdkPoint{placed->x, placed->y};
  }
  if (!from) return;
  const GdkPoint to{from->x + press_->released_at->x - press_->at.x,
                    from->y + press_->released_at->y - press_->at.y};
  answers_.asking(GTK_WIDGET(window_));
  placement_.move_to(to.x, to.y);
  moving_to_ = to;
}

// A window manager that takes the pointer for its move keeps the release from the web view, so
// WebKit still holds the button down and would take the next press for none (no pointerdown for
// the page): once the button is up, the web view gets the release GTK would have given it, and
// the page its pointerup, as after any other drag.
// A window manager that had not taken the pointer by the release was too late for the drag (a
// quick flick on a busy machine, the release on the web view or beside the window): the move it
// may still start is called off, and ended with Escape where the window manager ignores that,
// and the window goes by the pointer's travel, as when the page asks only after the release.
// Escape puts the window back where that late move began, so the travel is asked for again once
// the move has let the pointer go.
void WindowDrag::move_ended(guint button) {
  const bool taken = taken_.taken();
  taken_.stop();
  const bool release_seen = press_ && press_->released_at;
  if (!release_seen) deliver_button_release(view_, button);
  if (!press_) return;
  if (taken) {
    // The release came after the window manager gave the pointer back (Escape): its move is
    // over, or is called off.
    if (release_seen) {
      cancel_window_manager_move(window_, button);
      late_end_.watch(window_, [] {});
    }
    return;
  }
  cancel_window_manager_move(window_, button);
  press_->travelled = true;
  move_by_travel();
  late_end_.watch(window_, [this] { move_by_travel(); });
}

}  // namespace shell::gtk
