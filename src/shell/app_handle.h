#pragma once
// The application as command bodies see it. The real App (src/shell/app.*) implements it on
// either backend; command bodies know nothing of GTK and are tested on the headless backend.
#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "common/result.h"
#include "shell/backend.h"
#include "shell/geometry.h"
#include "shell/window.h"

namespace shell {

class AppHandle {
 public:
  virtual ~AppHandle() = default;

  // Folders. The app data directory is resolved, not created (see ensure_app_data_dir).
  virtual Result<std::filesystem::path> app_data_dir() const = 0;
  virtual Result<std::filesystem::path> resource_dir() const = 0;

  // Windows by label; nullptr when no such window exists.
  virtual Window* window(std::string_view label) = 0;
  virtual std::vector<std::string> window_labels() const = 0;
  virtual Result<std::optional<Monitor>> primary_monitor() const = 0;
  virtual Result<std::vector<Monitor>> available_monitors() const = 0;

  // Sends an event to every window that listens for it.
  virtual Status emit(std::string_view event, const nlohmann::json& payload) = 0;
  // Sends one message to a channel the page opened (see shell::ChannelId).
  virtual Status send_to_channel(std::string_view window_label, uint32_t channel_id,
                                 const nlohmann::json& message) = 0;

  // Runs a task on the main thread; safe to call from any thread.
  virtual void post_to_main(std::function<void()> task) = 0;

  // Asks the run loop to end with this exit code.
  virtual void exit(int code) = 0;

  // Shows a file in the desktop's file manager (argument vector, never a shell).
  virtual Status reveal_item(const std::filesystem::path& path) = 0;

  // What setup and the control-panel routines need beyond the commands. Handles that cannot
  // do these (test doubles of command bodies) keep the refusing defaults.

  // Creates a window (the control panel is rebuilt this way when it is gone).
  virtual Result<Window*> create_window(const WindowConfig& config) {
    (void)config;
    return kestu::fail("windows cannot be created here");
  }
  // Events of one window ("close-requested", "destroyed", "page-ready"; see Backend). A window
  // without a listener closes on "close-requested"; one with a listener stays and the listener
  // decides. A new listener replaces the old one; the listener is dropped when its window is
  // destroyed.
  using WindowEventListener = std::function<void(const std::string& event)>;
  virtual Status listen_window_events(std::string_view label, WindowEventListener listener) {
    (void)label;
    (void)listener;
    return kestu::fail("window events cannot be watched here");
  }
  // Runs a task once, when the window's page next says it has drawn what it opened to show
  // ("page-ready"); dropped with the window.
  virtual Status when_page_ready(std::string_view label, std::function<void()> task) {
    (void)label;
    (void)task;
    return kestu::fail("pages cannot be watched here");
  }
  // Runs a task on the main thread once the delay has passed.
  virtual Status post_to_main_after(std::chrono::milliseconds delay, std::function<void()> task) {
    (void)delay;
    (void)task;
    return kestu::fail("no timers here");
  }
  // Installs the tray item; on_item gets the chosen menu item's id, on the main thread.
  virtual Status set_tray(const TrayConfig& config,
                          std::function<void(const std::string&)> on_item) {
    (void)config;
    (void)on_item;
    return kestu::fail("no tray here");
  }
};

}  // namespace shell
