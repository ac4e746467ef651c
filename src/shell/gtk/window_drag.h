#pragma once
// Moving a toplevel for a drag the page asks for: by the window manager while the button that
// started it is held, or, when the request comes only after the release (a busy page), by the
// pointer's travel from the press to the release, as the user dragged it.
#include <gtk/gtk.h>

#include <optional>

#include "shell/gtk/late_move_end.h"
#include "shell/gtk/move_watch.h"
#include "shell/gtk/window_placement.h"
#include "shell/gtk/x11_window.h"

namespace shell::gtk {

class WindowDrag {
 public:
  // The window holds the view; both, the placement and the answers outlive the drag.
  WindowDrag(GtkWindow* window, GtkWidget* view, WindowPlacement& placement,
             ConfigureAnswers& answers)
      : window_(window), view_(view), placement_(placement), answers_(answers) {}
  ~WindowDrag() { stop(); }
  WindowDrag(const WindowDrag&) = delete;
  WindowDrag& operator=(const WindowDrag&) = delete;

  // A press or a release of a button that the view saw.
  void pressed(const GdkEventButton& event);
  void released(const GdkEventButton& event);
  // The page asks to drag the window for its latest press.
  void start();
  void stop();

  // Where a move by the travel sends the window (logical pixels), until the window manager has
  // answered it: reading the frame before then gives the place it is leaving.
  std::optional<GdkPoint> moving_to() const { return moving_to_; }
  // The window manager's answer to the latest move or resize asked for has come.
  void answered() { moving_to_.reset(); }

 private:
  struct Press {
    guint button = GDK_BUTTON_PRIMARY;
    GdkPoint at{};  // root position (logical pixels)
    guint32 time = GDK_CURRENT_TIME;
    std::optional<GdkPoint> frame;        // where the window's frame was at the press
    std::optional<GdkPoint> released_at;  // the release's root position, once it came
    bool travelled = false;               // moved by its travel already
  };

  void move_ended(guint button);
  void move_by_travel();
  static gboolean on_release_queued(gpointer self);

  GtkWindow* window_;
  GtkWidget* view_;
  WindowPlacement& placement_;
  ConfigureAnswers& answers_;
  std::optional<Press> press_;
  std::optional<GdkPoint> moving_to_;
  MoveWatch watch_;
  PointerTaken taken_;  // whether the window manager took the pointer for the move
  LateMoveEnd late_end_;
  guint release_wait_ = 0;  // an idle that waits for a release still in the queue
};

}  // namespace shell::gtk
