#pragma once
// Keeps a toplevel window, its window manager's frame included, inside its monitor's work area
// when it is first mapped. The frame may be set after the map (a busy window manager), so the
// frame is asked for before the map (_NET_REQUEST_FRAME_EXTENTS) and the window fitted again
// when the window manager publishes it (_NET_FRAME_EXTENTS). A window manager may answer the fit's
// resize and move, asked for together, with the frame elsewhere (icewm puts the border of a window
// as large as the work area past the area's edge, as a move judged with the size before the fit):
// the frame is moved again once the window has its fitted size.
#include <gtk/gtk.h>

#include <functional>
#include <optional>

#include "shell/geometry.h"
#include "shell/window_fit.h"

namespace shell::gtk {

class WorkAreaFit {
 public:
  struct Options {
    // The inner size to fit; none: the size the window has when it is mapped.
    std::optional<LogicalSize> wanted;
    std::optional<LogicalSize> minimum;
    bool centre = false;
    // Moves the frame's top-left corner (logical pixels); gtk_window_move when not given.
    std::function<void(int x, int y)> move;
  };

  WorkAreaFit(GtkWindow* window, Options options);
  ~WorkAreaFit();
  WorkAreaFit(const WorkAreaFit&) = delete;
  WorkAreaFit& operator=(const WorkAreaFit&) = delete;

  // The window's map-event.
  void mapped();
  // Keeps the fit alive as long as the window (for windows with no owner of their own).
  static void attach_to(GtkWindow* window, Options options);

 private:
  // Fits the window; with the frame the window manager published, the frame is then watched until
  // it lands where it was put.
  void fit(const FrameExtents& extents, bool published);
  void move(int x, int y);
  // The window manager has moved or resized the window.
  // (serial: of the notice; width and height: the window's size in physical pixels)
  void configured(unsigned long serial, int width, int height);
  void note_request();
  void watch(GdkWindow* gdk_window);
  void unwatch();
  static void on_realize(GtkWidget* widget, gpointer self);
  static void on_unrealize(GtkWidget* widget, gpointer self);
  static GdkFilterReturn on_event(GdkXEvent* xevent, GdkEvent*, gpointer self);

  GtkWindow* window_;
  Options options_;
  GdkWindow* watched_ = nullptr;  // weak: cleared when the GDK window goes
  bool fitted_ = false;           // fitted with the frame the window manager published
  bool waiting_ = false;          // mapped, the frame not published yet
  // Where the fit put the frame's top-left corner and the inner size it gave (with the published
  // frame), until the window has that size and its frame lies there, or has been moved there again
  // a few times, or is hidden.
  std::optional<GdkPoint> asked_;
  GdkPoint asked_size_{};
  int moved_again_ = 0;
  // Configure notices sent before the latest request (X numbers each client's requests) tell of
  // an earlier frame.
  unsigned long asked_serial_ = 0;
};

// The frame the window manager published for the window (_NET_FRAME_EXTENTS), if any.
std::optional<FrameExtents> published_frame_extents(GdkWindow* gdk_window);

}  // namespace shell::gtk
