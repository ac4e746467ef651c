#include "shell/gtk/move_watch.h"

#include <utility>

namespace shell::gtk {

// The window manager keeps the pointer to itself while it moves the window, so the window never
// sees the button's release: the pointer's state is polled instead.
void MoveWatch::start(GtkWindow* window, guint button, std::function<void(guint)> on_end) {
  stop();
  window_ = window;
  button_ = button;
  on_end_ = std::move(on_end);
  source_ = g_timeout_add(50, on_tick, this);
}

void MoveWatch::stop() {
  if (source_ != 0) g_source_remove(source_);
  source_ = 0;
}

bool pointer_button_held(GtkWidget* widget, guint button) {
  GdkWindow* window = gtk_widget_get_window(widget);
  if (window == nullptr) return false;
  GdkDevice* pointer =
      gdk_seat_get_pointer(gdk_display_get_default_seat(gtk_widget_get_display(widget)));
  GdkModifierType state{};
  gdk_device_get_state(pointer, window, nullptr, &state);
  const auto mask = static_cast<guint>(GDK_BUTTON1_MASK) << (button - 1);
  return (static_cast<guint>(state) & mask) != 0;
}

gboolean MoveWatch::on_tick(gpointer data) {
  auto* self = static_cast<MoveWatch*>(data);
  if (pointer_button_held(GTK_WIDGET(self->window_), self->button_)) return G_SOURCE_CONTINUE;
  // When the window manager never took the pointer, or gave it back, the release went to the
  // window and may still wait in the queue: the end comes after the queued events.
  self->source_ = g_idle_add_full(G_PRIORITY_DEFAULT_IDLE, on_released, self, nullptr);
  return G_SOURCE_REMOVE;
}

gboolean MoveWatch::on_released(gpointer data) {
  auto* self = static_cast<MoveWatch*>(data);
  self->source_ = 0;
  // The callback may start a new watch or drop this one's owner: it runs last.
  const guint button = self->button_;
  auto on_end = std::move(self->on_end_);
  if (on_end) on_end(button);
  return G_SOURCE_REMOVE;
}

void deliver_button_release(GtkWidget* widget, guint button) {
  GdkWindow* target = gtk_widget_get_window(widget);
  if (target == nullptr) return;
  GdkDevice* pointer =
      gdk_seat_get_pointer(gdk_display_get_default_seat(gtk_widget_get_display(widget)));
  double x = 0;
  double y = 0;
  GdkModifierType state{};
  gdk_window_get_device_position_double(target, pointer, &x, &y, &state);
  int root_x = 0;
  int root_y = 0;
  gdk_device_get_position(pointer, nullptr, &root_x, &root_y);

  GdkEvent* release = gdk_event_new(GDK_BUTTON_RELEASE);
  release->button.window = GDK_WINDOW(g_object_ref(target));
  release->button.send_event = TRUE;
  release->button.time = GDK_CURRENT_TIME;
  release->button.x = x;
  release->button.y = y;
  release->button.x_root = root_x;
  release->button.y_root = root_y;
  // A release carries the state from before it: the button still held.
  release->button.state =
      static_cast<guint>(state) | (static_cast<guint>(GDK_BUTTON1_MASK) << (button - 1));
  release->button.button = button;
  gdk_event_set_device(release, pointer);
  gdk_event_set_source_device(release, pointer);
  gtk_widget_event(widget, release);
  gdk_event_free(release);
}

}  // namespace shell::gtk
