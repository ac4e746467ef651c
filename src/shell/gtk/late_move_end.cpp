#include "shell/gtk/late_move_end.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <gdk/gdkx.h>

#include <utility>

namespace shell::gtk {

namespace {

// How long a called-off move may take to begin: a window manager held up by a busy machine.
constexpr gint64 kWatchMicroseconds = 3 * G_USEC_PER_SEC;
constexpr guint kTickMilliseconds = 40;

bool any_button_held(Display* display, Window root) {
  Window child = 0;
  int root_x = 0;
  int root_y = 0;
  int x = 0;
  int y = 0;
  unsigned int mask = 0;
  XQueryPointer(display, root, &root, &child, &root_x, &root_y, &x, &y, &mask);
  return (mask & (Button1Mask | Button2Mask | Button3Mask | Button4Mask | Button5Mask)) != 0;
}

// Whether another client holds an active grab of the pointer and of the keyboard, as a window
// manager does for a move. Asking for a grab is the only way X tells: one that is granted is
// given back at once.
bool grabbed_by_another_client(Display* display, Window window) {
  const int pointer =
      XGrabPointer(display, window, True, 0, GrabModeAsync, GrabModeAsync, None, None, CurrentTime);
  if (pointer == GrabSuccess) {
    XUngrabPointer(display, CurrentTime);
    XFlush(display);
    return false;
  }
  if (pointer != AlreadyGrabbed) return false;
  const int keyboard =
      XGrabKeyboard(display, window, True, GrabModeAsync, GrabModeAsync, CurrentTime);
  if (keyboard == GrabSuccess) {
    XUngrabKeyboard(display, CurrentTime);
    XFlush(display);
    return false;
  }
  return keyboard == AlreadyGrabbed;
}

void press_escape(Display* display) {
  const KeyCode escape = XKeysymToKeycode(display, XK_Escape);
  if (escape == 0) return;
  XTestFakeKeyEvent(display, escape, True, CurrentTime);
  XTestFakeKeyEvent(display, escape, False, CurrentTime);
  XFlush(display);
}

}  // namespace

void LateMoveEnd::watch(GtkWindow* window, std::function<void()> on_ended) {
  stop();
  GdkWindow* gdk_window = gtk_widget_get_window(GTK_WIDGET(window));
  if (gdk_window == nullptr || !GDK_IS_X11_WINDOW(gdk_window)) return;
  int event = 0;
  int error = 0;
  int major = 0;
  int minor = 0;
  if (!XTestQueryExtension(GDK_WINDOW_XDISPLAY(gdk_window), &event, &error, &major, &minor)) {
    return;
  }
  window_ = window;
  on_ended_ = std::move(on_ended);
  escaped_ = false;
  until_ = g_get_monotonic_time() + kWatchMicroseconds;
  source_ = g_timeout_add(kTickMilliseconds, on_tick, this);
}

void LateMoveEnd::stop() {
  if (source_ != 0) g_source_remove(source_);
  source_ = 0;
  window_ = nullptr;
  on_ended_ = nullptr;
}

gboolean LateMoveEnd::on_tick(gpointer data) {
  auto* self = static_cast<LateMoveEnd*>(data);
  GdkWindow* gdk_window = gtk_widget_get_window(GTK_WIDGET(self->window_));
  if (gdk_window == nullptr || g_get_monotonic_time() > self->until_) {
    self->source_ = 0;
    self->stop();
    return G_SOURCE_REMOVE;
  }
  GdkDisplay* display = gdk_window_get_display(gdk_window);
  Display* xdisplay = GDK_DISPLAY_XDISPLAY(display);
  // A grab of this application's own (a menu) is not the window manager's.
  GdkDevice* pointer = gdk_seat_get_pointer(gdk_display_get_default_seat(display));
  if (gdk_display_device_is_grabbed(display, pointer)) return G_SOURCE_CONTINUE;
  const Window root = GDK_WINDOW_XID(gdk_screen_get_root_window(gdk_window_get_screen(gdk_window)));
  // A button held is the user's own press, grabbed by whoever got it.
  if (any_button_held(xdisplay, root)) return G_SOURCE_CONTINUE;
  const bool grabbed = grabbed_by_another_client(xdisplay, GDK_WINDOW_XID(gdk_window));
  if (!self->escaped_) {
    if (!grabbed) return G_SOURCE_CONTINUE;
    press_escape(xdisplay);
    self->escaped_ = true;
    self->until_ = g_get_monotonic_time() + kWatchMicroseconds;
    return G_SOURCE_CONTINUE;
  }
  if (grabbed) return G_SOURCE_CONTINUE;
  // The callback may start a new watch: it runs last.
  auto on_ended = std::move(self->on_ended_);
  self->source_ = 0;
  self->stop();
  if (on_ended) on_ended();
  return G_SOURCE_REMOVE;
}

}  // namespace shell::gtk
