/*
 * Monitor queries go through GDK and end in describe_monitor, which multiplies logical values by
 * the monitor's own integer scale. A missing display is an error for the primary and full
 * listings, whereas a missing monitor is an empty result. monitor_of_window asks the window for
 * its display and so has no error case.
 */
#include "shell/gtk/monitors.h"

#include <string>

namespace shell::gtk {

namespace {

kestu::Result<GdkDisplay*> default_display() {
  GdkDisplay* display = gdk_display_get_default();
  if (display == nullptr) return kestu::fail("no display is open");
  return display;
}

int32_t scaled(int logical, int scale) { return static_cast<int32_t>(logical * scale); }
uint32_t scaled_size(int logical, int scale) {
  // A negative size would wrap when made unsigned, -1 turning into 4294967295, so anything not
  // positive becomes 0.
  return logical <= 0 ? 0u : static_cast<uint32_t>(logical * scale);
}

}  // namespace

Monitor describe_monitor(GdkMonitor* monitor) {
  const int scale = gdk_monitor_get_scale_factor(monitor);
  GdkRectangle geometry{};
  GdkRectangle workarea{};
  gdk_monitor_get_geometry(monitor, &geometry);
  gdk_monitor_get_workarea(monitor, &workarea);
  Monitor out;
  const char* model = gdk_monitor_get_model(monitor);
  // GDK may know no model, and building a std::string from null is undefined.
  out.name = model != nullptr ? model : "";
  // At scale 2, a 1920x1080 monitor at logical x 1920 is reported as 3840x2160 at x 3840.
  out.position = {scaled(geometry.x, scale), scaled(geometry.y, scale)};
  out.size = {scaled_size(geometry.width, scale), scaled_size(geometry.height, scale)};
  out.scale_factor = scale;
  out.work_area_position = {scaled(workarea.x, scale), scaled(workarea.y, scale)};
  out.work_area_size = {scaled_size(workarea.width, scale), scaled_size(workarea.height, scale)};
  return out;
}

kestu::Result<std::optional<Monitor>> primary_monitor() {
  auto display = default_display();
  if (!display) return kestu::fail(display.error());
  GdkMonitor* monitor = gdk_display_get_primary_monitor(*display);
  // X servers without a RandR primary output (Xvfb, some setups) name none: take the first.
  if (monitor == nullptr && gdk_display_get_n_monitors(*display) > 0) {
    monitor = gdk_display_get_monitor(*display, 0);
  }
  // Success with an empty optional, so callers can tell "no monitor" from "no display".
  if (monitor == nullptr) return std::optional<Monitor>{};
  return std::optional<Monitor>{describe_monitor(monitor)};
}

kestu::Result<std::vector<Monitor>> all_monitors() {
  auto display = default_display();
  if (!display) return kestu::fail(display.error());
  std::vector<Monitor> out;
  const int count = gdk_display_get_n_monitors(*display);
  for (int i = 0; i < count; ++i) {
    // A null entry is skipped, so the list can be shorter than count.
    if (GdkMonitor* monitor = gdk_display_get_monitor(*display, i)) {
      out.push_back(describe_monitor(monitor));
    }
  }
  return out;
}

std::optional<Monitor> monitor_of_window(GtkWindow* window) {
  GdkDisplay* display = gtk_widget_get_display(GTK_WIDGET(window));
  GdkMonitor* monitor = nullptr;
  // A GdkWindow exists only once the widget is realised; before that, the position GTK holds for
  // the window picks the monitor.
  if (GdkWindow* gdk_window = gtk_widget_get_window(GTK_WIDGET(window))) {
    monitor = gdk_display_get_monitor_at_window(display, gdk_window);
  } else {
    int x = 0;
    int y = 0;
    gtk_window_get_position(window, &x, &y);
    monitor = gdk_display_get_monitor_at_point(display, x, y);
  }
  if (monitor == nullptr) return std::nullopt;
  return describe_monitor(monitor);
}

}  // namespace shell::gtk
