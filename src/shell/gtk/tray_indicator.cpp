/*
 * Subclasses AppIndicator through GObject to replace its two fallback hooks: one builds a
 * GtkStatusIcon from the indicator's current properties, the other takes it down. While the icon
 * exists, signals tie the pair together: status changes on the indicator show or hide the icon,
 * and clicks on the icon open the indicator's menu.
 */
#include "shell/gtk/tray_indicator.h"

#include <gtk/gtk.h>

// GtkStatusIcon is deprecated, yet it is what an XEmbed system tray shows.
G_GNUC_BEGIN_IGNORE_DEPRECATIONS

namespace shell::gtk {

namespace {

// GObject casts between parent and child by pointer, so the parent must stay the first member,
// here and in the class struct.
struct TrayIndicator {
  AppIndicator parent;
};

struct TrayIndicatorClass {
  AppIndicatorClass parent_class;
};

// The status decides whether the icon shows, as it does with a status-notifier host.
void follow_status(AppIndicator* indicator, const gchar*, gpointer icon) {
  gtk_status_icon_set_visible(GTK_STATUS_ICON(icon),
                              app_indicator_get_status(indicator) != APP_INDICATOR_STATUS_PASSIVE);
}

// A click on the icon opens the menu below it, as a status-notifier host does.
void open_menu(GtkStatusIcon* icon, gpointer indicator) {
  GtkMenu* menu = app_indicator_get_menu(APP_INDICATOR(indicator));
  if (menu == nullptr) return;
  gtk_menu_popup(menu, nullptr, nullptr, gtk_status_icon_position_menu, icon, GDK_BUTTON_PRIMARY,
                 gtk_get_current_event_time());
}

// The popup-menu signal also passes a button and a time, so it needs its own signature; both are
// ignored.
void open_menu_on_request(GtkStatusIcon* icon, guint, guint, gpointer indicator) {
  open_menu(icon, indicator);
}

GtkStatusIcon* make_status_icon(AppIndicator* indicator) {
  gchar* file = g_strdup_printf("%s/%s.png", app_indicator_get_icon_theme_path(indicator),
                                app_indicator_get_icon(indicator));
  const gchar* title = app_indicator_get_title(indicator);
  const gboolean shown = app_indicator_get_status(indicator) != APP_INDICATOR_STATUS_PASSIVE;
  auto* icon =
      GTK_STATUS_ICON(g_object_new(GTK_TYPE_STATUS_ICON, "file", file, "title",
                                   title != nullptr ? title : "", "visible", shown, nullptr));
  g_free(file);
  g_signal_connect(indicator, APP_INDICATOR_SIGNAL_NEW_STATUS, G_CALLBACK(follow_status), icon);
  g_signal_connect(icon, "activate", G_CALLBACK(open_menu), indicator);
  g_signal_connect(icon, "popup-menu", G_CALLBACK(open_menu_on_request), indicator);
  return icon;
}

// Each object is the user data of the other's handlers, so both directions are disconnected before
// the unref; a later status change could otherwise reach a freed icon.
void drop_status_icon(AppIndicator* indicator, GtkStatusIcon* icon) {
  g_signal_handlers_disconnect_by_data(indicator, icon);
  g_signal_handlers_disconnect_by_data(icon, indicator);
  gtk_status_icon_set_visible(icon, FALSE);
  g_object_unref(icon);
}

// Generates tray_indicator_get_type and expects the class_init and init functions below under
// exactly these names, even though init has nothing to do.
G_DEFINE_TYPE(TrayIndicator, tray_indicator, APP_INDICATOR_TYPE)

void tray_indicator_class_init(TrayIndicatorClass* type) {
  type->parent_class.fallback = make_status_icon;
  type->parent_class.unfallback = drop_status_icon;
}

void tray_indicator_init(TrayIndicator*) {}

}  // namespace

AppIndicator* new_tray_indicator(const char* id, const char* icon_name, const char* icon_dir) {
  return APP_INDICATOR(g_object_new(tray_indicator_get_type(), "id", id, "category",
                                    "ApplicationStatus", "icon-name", icon_name, "icon-theme-path",
                                    icon_dir, nullptr));
}

}  // namespace shell::gtk

G_GNUC_END_IGNORE_DEPRECATIONS
