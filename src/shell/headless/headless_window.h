#pragma once
// A window of the headless backend: its state is plain data that tests read and set.
#include <string>

#include "shell/backend.h"
#include "shell/window.h"

namespace shell::headless {

class HeadlessBackend;

class HeadlessWindow final : public Window {
 public:
  struct State {
    PhysicalPosition position;  // outer top-left; no frame, so inner == outer
    LogicalSize size;           // inner size in logical pixels
    bool visible = false;
    bool minimized = false;
    bool maximized = false;
    bool focused = false;
    bool fullscreen = false;  // nothing here changes it; tests may
    bool enabled = true;      // likewise
    bool always_on_top = false;
    bool closed = false;
    bool page_loading = false;  // its page has been asked for (there is none to load here)
    int drags = 0;              // start_dragging calls
  };

  HeadlessWindow(HeadlessBackend& backend, WindowConfig config);

  State& state() { return state_; }
  const State& state() const { return state_; }
  const WindowConfig& config() const { return config_; }

  const std::string& label() const override { return config_.label; }
  Status show() override;
  Status hide() override;
  Status close() override;
  Status load_page() override;
  Status set_focus() override;
  Status unminimize() override;
  Status set_always_on_top(bool on) override;
  Status set_position(PhysicalPosition position) override;
  Status set_logical_position(LogicalPosition position) override;
  Status set_size(LogicalSize size) override;
  Status start_dragging() override;
  Status toggle_maximize() override;

  Result<bool> is_visible() const override;
  Result<bool> is_minimized() const override;
  Result<bool> is_maximized() const override;
  Result<bool> is_focused() const override;
  Result<bool> is_fullscreen() const override;
  Result<bool> is_enabled() const override;
  Result<bool> is_always_on_top() const override;
  Result<std::string> theme() const override;
  Result<PhysicalPosition> outer_position() const override;
  Result<PhysicalPosition> inner_position() const override;
  Result<PhysicalSize> outer_size() const override;
  Result<PhysicalSize> inner_size() const override;
  Result<double> scale_factor() const override;
  Result<std::optional<Monitor>> current_monitor() const override;

 private:
  Status alive() const;
  // value, or the error of a closed window.
  template <class T>
  Result<T> if_alive(T value) const {
    if (auto ok = alive(); !ok) return kestu::fail(ok.error());
    return value;
  }

  HeadlessBackend* backend_;
  WindowConfig config_;
  State state_;
};

}  // namespace shell::headless
