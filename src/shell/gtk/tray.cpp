/*
 * Puts the application's item in the system tray: the config's pixels become a PNG on disk, a GTK
 * menu is built from its entries, and an indicator is made that finds the icon by directory and
 * name. The file is written first, so the name already resolves when the indicator is created.
 * Clicks come back through one static callback, which passes the entry's id to the handler kept in
 * the Tray.
 */
#include "shell/gtk/tray.h"

#include <gtk/gtk.h>
#include <libayatana-appindicator/app-indicator.h>

#include "common/file_io.h"
#include "shell/gtk/tray_indicator.h"

namespace shell::gtk {

namespace {

constexpr const char* kIconName = "vellicor-tray";
constexpr const char* kItemIdKey = "kestu-tray-item-id";

}  // namespace

kestu::Result<std::string> encode_png(const std::vector<uint8_t>& rgba, uint32_t size) {
  // Widened to size_t before multiplying: in 32 bits a size of 32768 would give 32768 * 32768 * 4
  // = 2^32, which wraps to 0 and would let an empty image pass.
  if (size == 0 || rgba.size() != static_cast<size_t>(size) * size * 4) {
    return kestu::fail("the tray icon is not a square RGBA image");
  }
  const int side = static_cast<int>(size);
  // The pixbuf borrows the pixels without copying them, so rgba must stay alive until the unref
  // below.
  GdkPixbuf* pixbuf = gdk_pixbuf_new_from_data(rgba.data(), GDK_COLORSPACE_RGB, TRUE, 8, side, side,
                                               side * 4, nullptr, nullptr);
  gchar* buffer = nullptr;
  gsize length = 0;
  GError* error = nullptr;
  const gboolean saved =
      gdk_pixbuf_save_to_buffer(pixbuf, &buffer, &length, "png", &error, nullptr);
  g_object_unref(pixbuf);
  if (!saved) {
    std::string text = error != nullptr ? error->message : "cannot encode the tray icon";
    if (error != nullptr) g_error_free(error);
    return kestu::fail(std::move(text));
  }
  std::string png(buffer, length);
  g_free(buffer);
  return png;
}

kestu::Result<std::unique_ptr<Tray>> Tray::create(const std::string& id,
                                                  const std::filesystem::path& icon_dir,
                                                  const TrayConfig& config, Handler handler) {
  auto png = encode_png(config.icon_rgba, config.icon_size);
  if (!png) return kestu::fail(png.error());
  if (g_mkdir_with_parents(icon_dir.c_str(), 0700) != 0) {
    return kestu::fail(kestu::os_error_text(errno));
  }
  const std::filesystem::path icon_file = icon_dir / (std::string(kIconName) + ".png");
  if (auto written = kestu::write_file_atomic(icon_file, *png); !written) {
    return kestu::fail(written.error());
  }

  auto tray = std::make_unique<Tray>();
  tray->handler_ = std::move(handler);
  tray->menu_ = gtk_menu_new();
  // Turns the floating reference into one the Tray owns; the destructor gives it back after
  // destroying the menu.
  g_object_ref_sink(tray->menu_);
  for (const TrayMenuItem& entry : config.items) {
    GtkWidget* item = nullptr;
    if (entry.id.empty()) {
      item = gtk_separator_menu_item_new();
    } else {
      item = gtk_menu_item_new_with_label(entry.text.c_str());
      g_object_set_data_full(G_OBJECT(item), kItemIdKey, g_strdup(entry.id.c_str()), g_free);
      // The raw pointer stays good when the unique_ptr is returned, since only ownership moves,
      // not the object.
      g_signal_connect(item, "activate", G_CALLBACK(on_item_activated), tray.get());
    }
    gtk_menu_shell_append(GTK_MENU_SHELL(tray->menu_), item);
  }
  gtk_widget_show_all(tray->menu_);

  tray->indicator_ = new_tray_indicator(id.c_str(), kIconName, icon_dir.c_str());
  // This early return destroys the half-built Tray, whose destructor releases the menu and skips
  // the null indicator.
  if (tray->indicator_ == nullptr) return kestu::fail("cannot create the tray item");
  // Status-notifier hosts show the title as the item's tooltip.
  app_indicator_set_title(tray->indicator_, config.tooltip.c_str());
  app_indicator_set_menu(tray->indicator_, GTK_MENU(tray->menu_));
  app_indicator_set_status(tray->indicator_, APP_INDICATOR_STATUS_ACTIVE);
  return tray;
}

Tray::~Tray() {
  if (indicator_ != nullptr) {
    app_indicator_set_status(indicator_, APP_INDICATOR_STATUS_PASSIVE);
    g_object_unref(indicator_);
  }
  if (menu_ != nullptr) {
    gtk_widget_destroy(menu_);
    g_object_unref(menu_);
  }
}

void Tray::on_item_activated(GtkWidget* item, gpointer data) {
  auto* self = static_cast<Tray*>(data);
  const char* id = static_cast<const char*>(g_object_get_data(G_OBJECT(item), kItemIdKey));
  if (id != nullptr && self->handler_) self->handler_(id);
}

}  // namespace shell::gtk
