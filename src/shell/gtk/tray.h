#pragma once
// The status-notifier item (Ayatana AppIndicator) with its menu.
#include <glib.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/result.h"
#include "shell/backend.h"

typedef struct _AppIndicator AppIndicator;
typedef struct _GtkWidget GtkWidget;

namespace shell::gtk {

class Tray {
 public:
  using Handler = std::function<void(const std::string& item_id)>;

  // The indicator shows an icon file: the RGBA image of the config is written as a PNG to
  // icon_dir first.
  static kestu::Result<std::unique_ptr<Tray>> create(const std::string& id,
                                                     const std::filesystem::path& icon_dir,
                                                     const TrayConfig& config, Handler handler);
  Tray() = default;
  ~Tray();
  Tray(const Tray&) = delete;
  Tray& operator=(const Tray&) = delete;

 private:
  static void on_item_activated(GtkWidget* item, gpointer self);

  AppIndicator* indicator_ = nullptr;
  GtkWidget* menu_ = nullptr;
  Handler handler_;
};

// Encodes a square RGBA image as PNG.
kestu::Result<std::string> encode_png(const std::vector<uint8_t>& rgba, uint32_t size);

}  // namespace shell::gtk
