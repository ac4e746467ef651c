#pragma once
// What GTK does not say about a toplevel on X11: which configure notice answers the latest move
// or resize asked for, and how to call off a move by the window manager. On other displays the
// functions do nothing and every notice counts as an answer.
#include <gtk/gtk.h>

namespace shell::gtk {

// A filter of the X events of one GDK window, dropped when it is destroyed, attached to another
// window or the window goes.
class WindowEventFilter {
 public:
  WindowEventFilter(GdkFilterFunc on_event, gpointer data) : on_event_(on_event), data_(data) {}
  ~WindowEventFilter() { detach(); }
  WindowEventFilter(const WindowEventFilter&) = delete;
  WindowEventFilter& operator=(const WindowEventFilter&) = delete;

  // Filters the window's events (an X11 window's only): whether it does now.
  bool attach(GdkWindow* window);
  void detach();
  GdkWindow* window() const { return window_; }

 private:
  GdkFilterFunc on_event_;
  gpointer data_;
  GdkWindow* window_ = nullptr;  // weak: cleared when the GDK window goes
};

// The window manager answers a move or a resize with a configure notice (ICCCM: a synthetic one
// with the unchanged frame when it refuses), but notices of an earlier request can still be on
// their way when the next one is asked for, and one request may bring two notices (the server's
// and the window manager's). X stamps every event with the last request of this client the server
// had handled when it was sent, which tells them apart: the first notice sent after a request is
// its answer.
class ConfigureAnswers {
 public:
  // A move or a resize of the window is about to be asked for.
  void asking(GtkWidget* window);
  // Whether the configure notice being handled is the answer to the latest request: the first
  // one sent after it was made (every notice counts before any request).
  bool take_answer();
  void detach() { filter_.detach(); }

 private:
  static GdkFilterReturn on_event(GdkXEvent* xevent, GdkEvent*, gpointer self);

  WindowEventFilter filter_{on_event, this};
  unsigned long asked_serial_ = 0;
  unsigned long notice_serial_ = 0;
  bool answered_ = false;
};

// Tells when another client takes the pointer from the window with an active grab while a
// button is held, as a window manager does to move it: X then sends the window a leave of the
// Grab mode that carries the buttons held. (A move the window manager takes up only after the
// release grabs the pointer with no button held.)
class PointerTaken {
 public:
  // From now until stop(), taken() tells whether it happened with the button held.
  void watch(GtkWidget* window, guint button);
  void stop();
  bool taken() const { return taken_; }

 private:
  static GdkFilterReturn on_event(GdkXEvent* xevent, GdkEvent*, gpointer self);

  WindowEventFilter filter_{on_event, this};
  guint button_ = 0;
  bool taken_ = false;
};

// Asks the window manager to end a move of the window it may have started for the button
// (_NET_WM_MOVERESIZE_CANCEL). A window manager with no move under way ignores it.
void cancel_window_manager_move(GtkWindow* window, guint button);

}  // namespace shell::gtk
