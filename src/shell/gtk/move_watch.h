#pragma once
// Watches a move by the window manager (gtk_window_begin_move_drag) until the button that
// started it is released.
#include <gtk/gtk.h>

#include <functional>

namespace shell::gtk {

class MoveWatch {
 public:
  MoveWatch() = default;
  ~MoveWatch() { stop(); }
  MoveWatch(const MoveWatch&) = delete;
  MoveWatch& operator=(const MoveWatch&) = delete;

  // Calls on_end once the button is up again and the events queued by then have been handled,
  // a release that reached the window among them (a watch already under way is dropped first).
  void start(GtkWindow* window, guint button, std::function<void(guint button)> on_end);
  void stop();

 private:
  static gboolean on_tick(gpointer self);
  static gboolean on_released(gpointer self);

  GtkWindow* window_ = nullptr;
  guint source_ = 0;  // the poll while a move is under way, then the idle that ends it
  guint button_ = GDK_BUTTON_PRIMARY;
  std::function<void(guint)> on_end_;
};

// Whether the pointer holds the button down now, as the X server sees it (not as the events
// handled so far tell).
bool pointer_button_held(GtkWidget* widget, guint button);

// Delivers a release of the button to the widget (the pointer where it is now), as GTK would
// have, had the window manager not taken the pointer for the move: the widget then no longer
// holds the button down.
void deliver_button_release(GtkWidget* widget, guint button);

}  // namespace shell::gtk
