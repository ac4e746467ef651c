#pragma once
// Ends a window-manager move that started only after the button was up, when the window manager
// does not honour the request to call it off. Some window managers (xfwm4, icewm) take a move
// asked for while the button was held but handled after its release, ignore
// _NET_WM_MOVERESIZE_CANCEL, and keep the pointer: the window then follows it until a click, which
// the move eats. Such a move ends on Escape, which also puts the window back where the move began.
#include <gtk/gtk.h>

#include <functional>

namespace shell::gtk {

class LateMoveEnd {
 public:
  LateMoveEnd() = default;
  ~LateMoveEnd() { stop(); }
  LateMoveEnd(const LateMoveEnd&) = delete;
  LateMoveEnd& operator=(const LateMoveEnd&) = delete;

  // The window's move was called off after its button went up: for a while, a grab of both the
  // pointer and the keyboard by another client with no button held is that move, and gets one
  // Escape (it can come late: the window manager may be busy). Once that move has let the
  // pointer go, on_ended runs.
  void watch(GtkWindow* window, std::function<void()> on_ended);
  // A new press or drag: whatever holds the pointer from now on is not the called-off move.
  void stop();

 private:
  static gboolean on_tick(gpointer self);

  GtkWindow* window_ = nullptr;
  guint source_ = 0;
  gint64 until_ = 0;      // monotonic microseconds
  bool escaped_ = false;  // Escape was sent: waiting for the move to let the pointer go
  std::function<void()> on_ended_;
};

}  // namespace shell::gtk
