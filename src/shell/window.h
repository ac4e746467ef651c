#pragma once
// What the application may do with one of its windows. Every operation can fail
// (the window may be gone); failures carry the shell's error text.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/result.h"
#include "shell/geometry.h"

namespace shell {

using kestu::Result;
using kestu::Status;

// The event a window's page receives (on its global window object) each time the window system
// answers the latest move or resize asked for the window, with the frame it gave the window.
inline constexpr std::string_view kWindowConfiguredEvent = "shell:window-configured";

class Window {
 public:
  virtual ~Window() = default;
  virtual const std::string& label() const = 0;

  virtual Status show() = 0;
  virtual Status hide() = 0;
  virtual Status close() = 0;  // destroys the window
  // Starts loading the page of a window created with its page deferred; does nothing otherwise.
  virtual Status load_page() = 0;
  virtual Status set_focus() = 0;
  virtual Status unminimize() = 0;
  virtual Status set_always_on_top(bool on) = 0;
  virtual Status set_position(PhysicalPosition position) = 0;
  virtual Status set_logical_position(LogicalPosition position) = 0;
  virtual Status set_size(LogicalSize size) = 0;
  virtual Status start_dragging() = 0;
  virtual Status toggle_maximize() = 0;

  virtual Result<bool> is_visible() const = 0;
  virtual Result<bool> is_minimized() const = 0;
  virtual Result<bool> is_maximized() const = 0;
  virtual Result<bool> is_focused() const = 0;
  virtual Result<bool> is_fullscreen() const = 0;
  // False while the window takes no input (GTK: not sensitive).
  virtual Result<bool> is_enabled() const = 0;
  // As the configuration or the last set_always_on_top left it.
  virtual Result<bool> is_always_on_top() const = 0;
  // The desktop's colour scheme as the window sees it: "light" or "dark".
  virtual Result<std::string> theme() const = 0;
  virtual Result<PhysicalPosition> outer_position() const = 0;
  virtual Result<PhysicalPosition> inner_position() const = 0;
  virtual Result<PhysicalSize> outer_size() const = 0;
  virtual Result<PhysicalSize> inner_size() const = 0;
  virtual Result<double> scale_factor() const = 0;
  virtual Result<std::optional<Monitor>> current_monitor() const = 0;
};

}  // namespace shell
