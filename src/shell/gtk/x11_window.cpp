/*
 * Reads raw X events ahead of GDK to learn what its own events leave out. One filter holder serves
 * two users: one compares the serial of the last configure notice with that of the latest request,
 * the other looks for a grab that takes the pointer while a button is down. Both only observe and
 * pass every event on. Apart from them, a client message to the root window calls off a window
 * manager's move.
 */
#include "shell/gtk/x11_window.h"

#include <X11/extensions/XInput2.h>
#include <gdk/gdkx.h>

namespace shell::gtk {

namespace {
constexpr long kMoveResizeCancel = 11;  // _NET_WM_MOVERESIZE_CANCEL
constexpr long kSourceApplication = 1;  // a request from an ordinary application
}  // namespace

bool WindowEventFilter::attach(GdkWindow* window) {
  if (window == nullptr || !GDK_IS_X11_WINDOW(window)) return false;
  if (window == window_) return true;
  detach();
  window_ = window;
  // Clears window_ when GDK frees the window, so a later detach() returns early instead of using a
  // dead pointer.
  g_object_add_weak_pointer(G_OBJECT(window), reinterpret_cast<gpointer*>(&window_));
  gdk_window_add_filter(window, on_event_, data_);
  return true;
}

void WindowEventFilter::detach() {
  if (window_ == nullptr) return;
  gdk_window_remove_filter(window_, on_event_, data_);
  g_object_remove_weak_pointer(G_OBJECT(window_), reinterpret_cast<gpointer*>(&window_));
  window_ = nullptr;
}

void ConfigureAnswers::asking(GtkWidget* window) {
  GdkWindow* gdk_window = gtk_widget_get_window(window);
  if (!filter_.attach(gdk_window)) return;
  // GTK sends the request itself a little later, so every notice of an earlier one comes before.
  asked_serial_ = NextRequest(GDK_WINDOW_XDISPLAY(gdk_window));
  answered_ = false;
}

// With asked_serial_ at 120, a notice stamped 118 is refused, the first one stamped 120 or more is
// taken, and those after it are refused until asking() is called again. Without a filter there are
// no serials to compare, so every notice is taken.
bool ConfigureAnswers::take_answer() {
  if (filter_.window() == nullptr) return true;
  if (answered_ || notice_serial_ < asked_serial_) return false;
  answered_ = true;
  return true;
}

GdkFilterReturn ConfigureAnswers::on_event(GdkXEvent* xevent, GdkEvent*, gpointer data) {
  const auto* event = static_cast<const XEvent*>(xevent);
  if (event->type == ConfigureNotify) {
    static_cast<ConfigureAnswers*>(data)->notice_serial_ = event->xany.serial;
  }
  return GDK_FILTER_CONTINUE;
}

void PointerTaken::watch(GtkWidget* window, guint button) {
  stop();
  button_ = button;
  filter_.attach(gtk_widget_get_window(window));
}

void PointerTaken::stop() {
  taken_ = false;
  filter_.detach();
}

// GDK reads pointer crossings through XInput 2 (and reports every mode as a normal crossing for
// a window with children of its own), so the mode is read from the X event.
GdkFilterReturn PointerTaken::on_event(GdkXEvent* xevent, GdkEvent*, gpointer data) {
  auto* self = static_cast<PointerTaken*>(data);
  const auto* event = static_cast<const XEvent*>(xevent);
  const guint button = self->button_;
  // The core state has bits for buttons 1 to 5 only, hence the range check before the shift:
  // button 3 shifts Button1Mask by 2, which gives Button3Mask.
  if (event->type == LeaveNotify && event->xcrossing.mode == NotifyGrab && button >= 1 &&
      button <= 5 && (event->xcrossing.state & (Button1Mask << (button - 1))) != 0) {
    self->taken_ = true;
  }
  if (event->type == GenericEvent && event->xcookie.evtype == XI_Leave &&
      event->xcookie.data != nullptr) {
    const auto* leave = static_cast<const XILeaveEvent*>(event->xcookie.data);
    // The mask has one bit per button number and mask_len counts its bytes, so button 9 lies in
    // byte 1 and needs a length of at least 2 before the bit may be read.
    const bool held = static_cast<int>(button / 8) < leave->buttons.mask_len &&
                      XIMaskIsSet(leave->buttons.mask, button);
    if (leave->mode == XINotifyGrab && held) self->taken_ = true;
  }
  return GDK_FILTER_CONTINUE;
}

void cancel_window_manager_move(GtkWindow* window, guint button) {
  GdkWindow* gdk_window = gtk_widget_get_window(GTK_WIDGET(window));
  if (gdk_window == nullptr || !GDK_IS_X11_WINDOW(gdk_window)) return;
  GdkDisplay* display = gdk_window_get_display(gdk_window);
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = GDK_WINDOW_XID(gdk_window);
  event.xclient.message_type = gdk_x11_get_xatom_by_name_for_display(display, "_NET_WM_MOVERESIZE");
  event.xclient.format = 32;
  event.xclient.data.l[2] = kMoveResizeCancel;
  event.xclient.data.l[3] = static_cast<long>(button);
  event.xclient.data.l[4] = kSourceApplication;
  // Window managers listen on the root window with these two masks, so the message goes there and
  // names the window it concerns in its window field.
  XSendEvent(GDK_DISPLAY_XDISPLAY(display),
             GDK_WINDOW_XID(gdk_screen_get_root_window(gdk_window_get_screen(gdk_window))), False,
             SubstructureRedirectMask | SubstructureNotifyMask, &event);
  gdk_display_flush(display);
}

}  // namespace shell::gtk
