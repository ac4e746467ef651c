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

  // Calls on_end once the button is up again (a watch already under way is dropped first).
  void start(GtkWindow* window, guint button, std::function<void(guint button)> on_end);
  void stop();

 private:
  static gboolean on_tick(gpointer self);

  GtkWindow* window_ = nullptr;
  guint source_ = 0;  // timeout source while a move is under way
  guint button_ = GDK_BUTTON_PRIMARY;
  std::function<void(guint)> on_end_;
};

// Delivers a release of the button to the widget (the pointer where it is now), as GTK would
// have, had the window manager not taken the pointer for the move: the widget then no longer
// holds the button down.
void deliver_button_release(GtkWidget* widget, guint button);

}  // namespace shell::gtk
