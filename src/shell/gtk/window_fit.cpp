#include "shell/gtk/window_fit.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>

// Before Xlib, whose macros (Status, None) clash with the project's names.
#include "shell/gtk/monitors.h"

// clang-format off
#include <gdk/gdkx.h>
#include <X11/Xatom.h>
// clang-format on

namespace shell::gtk {

namespace {

// A window manager that keeps the frame elsewhere is not asked forever.
constexpr int kMaxMovesAgain = 2;

int to_int(double value) { return static_cast<int>(std::lround(value)); }

bool on_x11(GdkWindow* gdk_window) {
  return gdk_window != nullptr && GDK_IS_X11_WINDOW(gdk_window);
}

bool supported(GdkWindow* gdk_window, const char* hint) {
  return gdk_x11_screen_supports_net_wm_hint(gdk_window_get_screen(gdk_window),
                                             gdk_atom_intern_static_string(hint));
}

// Asks the window manager to publish the frame it will give the window, before it is mapped.
void request_frame_extents(GdkWindow* gdk_window) {
  if (!on_x11(gdk_window) || !supported(gdk_window, "_NET_REQUEST_FRAME_EXTENTS")) return;
  GdkDisplay* display = gdk_window_get_display(gdk_window);
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = GDK_WINDOW_XID(gdk_window);
  event.xclient.message_type =
      gdk_x11_get_xatom_by_name_for_display(display, "_NET_REQUEST_FRAME_EXTENTS");
  event.xclient.format = 32;
  XSendEvent(GDK_DISPLAY_XDISPLAY(display),
             GDK_WINDOW_XID(gdk_screen_get_root_window(gdk_window_get_screen(gdk_window))), False,
             SubstructureRedirectMask | SubstructureNotifyMask, &event);
  gdk_display_flush(display);
}

// What the frame adds around the inner area as GDK finds it (the parent window a reparenting
// window manager made, or nothing).
FrameExtents guessed_frame_extents(GtkWindow* window, GdkWindow* gdk_window) {
  GdkRectangle frame{};
  gdk_window_get_frame_extents(gdk_window, &frame);
  int x = 0;
  int y = 0;
  gdk_window_get_origin(gdk_window, &x, &y);
  int width = 0;
  int height = 0;
  gtk_window_get_size(window, &width, &height);
  const auto side = [](int length) { return static_cast<double>(std::max(0, length)); };
  return {.left = side(x - frame.x),
          .right = side(frame.x + frame.width - x - width),
          .top = side(y - frame.y),
          .bottom = side(frame.y + frame.height - y - height)};
}

}  // namespace

std::optional<FrameExtents> published_frame_extents(GdkWindow* gdk_window) {
  if (!on_x11(gdk_window)) return std::nullopt;
  GdkDisplay* display = gdk_window_get_display(gdk_window);
  Atom type = None;
  int format = 0;
  unsigned long count = 0;
  unsigned long after = 0;
  unsigned char* data = nullptr;
  gdk_x11_display_error_trap_push(display);
  const int status =
      XGetWindowProperty(GDK_DISPLAY_XDISPLAY(display), GDK_WINDOW_XID(gdk_window),
                         gdk_x11_get_xatom_by_name_for_display(display, "_NET_FRAME_EXTENTS"), 0, 4,
                         False, XA_CARDINAL, &type, &format, &count, &after, &data);
  gdk_x11_display_error_trap_pop_ignored(display);
  std::optional<FrameExtents> extents;
  if (status == Success && type == XA_CARDINAL && format == 32 && count == 4 && data != nullptr) {
    const auto* sides = reinterpret_cast<const long*>(data);  // 32-bit items arrive as longs
    // The property is in physical pixels; GTK places windows in logical ones.
    const double scale = std::max(1, gdk_window_get_scale_factor(gdk_window));
    const auto side = [&](int i) { return static_cast<double>(sides[i]) / scale; };
    extents = FrameExtents{.left = side(0), .right = side(1), .top = side(2), .bottom = side(3)};
  }
  if (data != nullptr) XFree(data);
  return extents;
}

WorkAreaFit::WorkAreaFit(GtkWindow* window, Options options)
    : window_(window), options_(std::move(options)) {
  g_signal_connect(window_, "realize", G_CALLBACK(on_realize), this);
  g_signal_connect(window_, "unrealize", G_CALLBACK(on_unrealize), this);
  if (gtk_widget_get_realized(GTK_WIDGET(window_))) on_realize(GTK_WIDGET(window_), this);
}

WorkAreaFit::~WorkAreaFit() {
  unwatch();
  g_signal_handlers_disconnect_by_data(window_, this);
}

void WorkAreaFit::attach_to(GtkWindow* window, Options options) {
  auto* fit = new WorkAreaFit(window, std::move(options));
  g_signal_connect(window, "map-event", G_CALLBACK(+[](GtkWidget*, GdkEvent*, gpointer self) {
                     static_cast<WorkAreaFit*>(self)->mapped();
                     return FALSE;
                   }),
                   fit);
  g_object_set_data_full(
      G_OBJECT(window), "kestu-work-area-fit", fit,
      +[](gpointer self) { delete static_cast<WorkAreaFit*>(self); });
}

void WorkAreaFit::on_realize(GtkWidget* widget, gpointer data) {
  auto* self = static_cast<WorkAreaFit*>(data);
  GdkWindow* gdk_window = gtk_widget_get_window(widget);
  if (self->fitted_ || !on_x11(gdk_window)) return;
  self->watch(gdk_window);
  request_frame_extents(gdk_window);
}

void WorkAreaFit::on_unrealize(GtkWidget*, gpointer data) {
  static_cast<WorkAreaFit*>(data)->unwatch();
}

void WorkAreaFit::watch(GdkWindow* gdk_window) {
  if (gdk_window == watched_) return;
  unwatch();
  watched_ = gdk_window;
  g_object_add_weak_pointer(G_OBJECT(gdk_window), reinterpret_cast<gpointer*>(&watched_));
  gdk_window_add_filter(gdk_window, on_event, this);
}

void WorkAreaFit::unwatch() {
  if (watched_ == nullptr) return;
  gdk_window_remove_filter(watched_, on_event, this);
  g_object_remove_weak_pointer(G_OBJECT(watched_), reinterpret_cast<gpointer*>(&watched_));
  watched_ = nullptr;
}

void WorkAreaFit::mapped() {
  if (fitted_) return;
  GdkWindow* gdk_window = gtk_widget_get_window(GTK_WIDGET(window_));
  if (gdk_window == nullptr) return;
  if (!options_.wanted) {
    int width = 0;
    int height = 0;
    gtk_window_get_size(window_, &width, &height);
    options_.wanted = LogicalSize{static_cast<double>(width), static_cast<double>(height)};
  }
  if (auto published = published_frame_extents(gdk_window)) {
    fitted_ = true;
    waiting_ = false;
    fit(*published, true);
    // Watched on only while the frame has not yet landed where it was put.
    if (!asked_) unwatch();
    return;
  }
  // Fitted with what GDK can tell now, and again once the window manager publishes its frame
  // (a window manager that publishes none leaves it at this).
  fit(guessed_frame_extents(window_, gdk_window), false);
  waiting_ = on_x11(gdk_window) && supported(gdk_window, "_NET_FRAME_EXTENTS");
}

GdkFilterReturn WorkAreaFit::on_event(GdkXEvent* xevent, GdkEvent*, gpointer data) {
  auto* self = static_cast<WorkAreaFit*>(data);
  const auto* event = static_cast<const XEvent*>(xevent);
  if (event->type == ConfigureNotify && self->asked_ && self->watched_ != nullptr) {
    self->configured(event->xany.serial, event->xconfigure.width, event->xconfigure.height);
    return GDK_FILTER_CONTINUE;
  }
  if (event->type == UnmapNotify) {
    self->asked_.reset();
    return GDK_FILTER_CONTINUE;
  }
  if (event->type != PropertyNotify || !self->waiting_ || self->watched_ == nullptr) {
    return GDK_FILTER_CONTINUE;
  }
  GdkDisplay* display = gdk_window_get_display(self->watched_);
  if (event->xproperty.atom !=
      gdk_x11_get_xatom_by_name_for_display(display, "_NET_FRAME_EXTENTS")) {
    return GDK_FILTER_CONTINUE;
  }
  if (auto published = published_frame_extents(self->watched_)) {
    self->fitted_ = true;
    self->waiting_ = false;
    self->fit(*published, true);
    // The filter stays until the window is unrealized: removing it from within is not allowed.
  }
  return GDK_FILTER_CONTINUE;
}

void WorkAreaFit::fit(const FrameExtents& extents, bool published) {
  GdkWindow* gdk_window = gtk_widget_get_window(GTK_WIDGET(window_));
  const auto monitor = monitor_of_window(window_);
  if (gdk_window == nullptr || !monitor || !options_.wanted) return;
  int x = 0;
  int y = 0;
  gdk_window_get_origin(gdk_window, &x, &y);
  int width = 0;
  int height = 0;
  gtk_window_get_size(window_, &width, &height);
  const LogicalRect area = logical_work_area(*monitor);
  const LogicalSize inner = fit_inner_size(*options_.wanted, options_.minimum, area, extents);
  const LogicalSize outer{inner.width + extents.left + extents.right,
                          inner.height + extents.top + extents.bottom};
  const LogicalPosition frame_at{x - extents.left, y - extents.top};
  // GTK centres the inner area, so the title bar pushes the frame's bottom out by its height.
  const LogicalPosition place = frame_position_in(area, outer, frame_at, options_.centre);
  const bool resized = to_int(inner.width) != width || to_int(inner.height) != height;
  const GdkPoint at{to_int(place.x), to_int(place.y)};
  const bool moved = at.x != to_int(frame_at.x) || at.y != to_int(frame_at.y);
  // Only a request the window manager answers is checked: a frame already in place may later be
  // moved by the user, and that move stands.
  if (published && (resized || moved)) {
    asked_ = at;
    asked_size_ = GdkPoint{to_int(inner.width), to_int(inner.height)};
    moved_again_ = 0;
    note_request();
  }
  if (resized) gtk_window_resize(window_, to_int(inner.width), to_int(inner.height));
  if (moved) move(at.x, at.y);
}

void WorkAreaFit::note_request() {
  GdkWindow* gdk_window = gtk_widget_get_window(GTK_WIDGET(window_));
  if (!on_x11(gdk_window)) return;
  // Taken before the request is made: every notice sent after the server has handled it counts.
  asked_serial_ = NextRequest(GDK_WINDOW_XDISPLAY(gdk_window));
}

void WorkAreaFit::move(int x, int y) {
  if (options_.move) {
    options_.move(x, y);
  } else {
    gtk_window_move(window_, x, y);
  }
}

void WorkAreaFit::configured(unsigned long serial, int width, int height) {
  GdkWindow* gdk_window = gtk_widget_get_window(GTK_WIDGET(window_));
  if (gdk_window == nullptr || !asked_ || serial < asked_serial_) return;
  // A move is judged with the size the window has when it comes: until the fitted size has come,
  // the place asked for may not have been possible.
  const int scale = std::max(1, gdk_window_get_scale_factor(gdk_window));
  if (width / scale != asked_size_.x || height / scale != asked_size_.y) return;
  const auto extents = published_frame_extents(gdk_window);
  if (!extents) return;
  // Read from the server: the notice's own place is relative to the frame when it is not synthetic.
  int x = 0;
  int y = 0;
  gdk_window_get_origin(gdk_window, &x, &y);
  const int frame_x = x - to_int(extents->left);
  const int frame_y = y - to_int(extents->top);
  if ((std::abs(frame_x - asked_->x) <= 1 && std::abs(frame_y - asked_->y) <= 1) ||
      moved_again_ == kMaxMovesAgain) {
    asked_.reset();
    return;
  }
  ++moved_again_;
  note_request();
  move(asked_->x, asked_->y);
}

}  // namespace shell::gtk
