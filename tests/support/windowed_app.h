/*
 * Plays the shell's part in memory. Changes to a ScriptedWindow pass through act() and its state
 * queries through query(), which is where scripted failures take effect. WindowedApp owns the
 * windows and replaces TempApp's windowless answers with them; a closed window stays owned but is
 * skipped by lookups. Listeners, page-ready tasks and delayed tasks are stored until the test
 * triggers them with request_close, report_page_ready or pass_delays. The state added here has no
 * lock, so it belongs to one thread.
 */
#pragma once
// A temporary app with scripted windows, a primary screen, a tray and window events, for the
// window commands and setup. Each window keeps its state in memory and can be told to fail
// chosen operations.
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "support/temp_app.h"

namespace kestu::testing {

class ScriptedWindow : public shell::Window {
 public:
  explicit ScriptedWindow(std::string label) : label_(std::move(label)) {}

  // The names are those of the methods, for changes and queries alike: with "show" in the set,
  // show() returns "show failed" and visible stays as it was.
  std::set<std::string> failing;  // operation names that fail with "<name> failed"
  bool visible = false;
  bool minimized = false;
  bool focused = false;
  bool always_on_top = false;
  // WindowedApp treats a closed window as gone, though the object itself stays readable.
  bool closed = false;
  bool page_loading = true;  // the configured windows' pages start as they are created
  shell::PhysicalPosition position{};
  // Position and size are in physical pixels; the logical setters multiply by the scale first.
  shell::PhysicalSize size{300, 300};
  double scale = 1.0;
  // Includes operations that were told to fail, but not queries.
  std::vector<std::string> log;  // operations in call order

  const std::string& label() const override { return label_; }
  Status show() override {
    return act("show", [&] { visible = true; });
  }
  Status hide() override {
    return act("hide", [&] { visible = false; });
  }
  Status close() override {
    return act("close", [&] { closed = true; });
  }
  Status load_page() override {
    return act("load_page", [&] { page_loading = true; });
  }
  Status set_focus() override {
    return act("set_focus", [&] { focused = true; });
  }
  Status unminimize() override {
    return act("unminimize", [&] { minimized = false; });
  }
  Status set_always_on_top(bool on) override {
    return act("set_always_on_top", [&] { always_on_top = on; });
  }
  Status set_position(shell::PhysicalPosition p) override {
    return act("set_position", [&] { position = p; });
  }
  Status set_logical_position(shell::LogicalPosition p) override {
    return act("set_logical_position", [&] {
      // The cast drops the fraction: at scale 1.5 a logical 101 by 50 becomes 151 by 75.
      position = {static_cast<int32_t>(p.x * scale), static_cast<int32_t>(p.y * scale)};
    });
  }
  Status set_size(shell::LogicalSize s) override {
    return act("set_size", [&] {
      // At scale 2 a logical 300 by 200 is kept as 600 by 400. A later change of scale does not
      // recompute it.
      size = {static_cast<uint32_t>(s.width * scale), static_cast<uint32_t>(s.height * scale)};
    });
  }
  Status start_dragging() override {
    return act("start_dragging", [] {});
  }
  Status toggle_maximize() override {
    return act("toggle_maximize", [] {});
  }

  Result<bool> is_visible() const override { return query("is_visible", visible); }
  Result<bool> is_minimized() const override { return query("is_minimized", minimized); }
  // A fixed answer: toggle_maximize() is only logged and does not change it.
  Result<bool> is_maximized() const override { return query("is_maximized", false); }
  Result<bool> is_focused() const override { return query("is_focused", focused); }
  Result<bool> is_fullscreen() const override { return query("is_fullscreen", false); }
  Result<bool> is_enabled() const override { return query("is_enabled", true); }
  Result<bool> is_always_on_top() const override {
    return query("is_always_on_top", always_on_top);
  }
  Result<std::string> theme() const override { return query("theme", std::string("light")); }
  Result<shell::PhysicalPosition> outer_position() const override {
    return query("outer_position", position);
  }
  // The same as the outer position, as the size queries also agree; no window frame is modelled.
  Result<shell::PhysicalPosition> inner_position() const override {
    return query("inner_position", position);
  }
  Result<shell::PhysicalSize> outer_size() const override { return query("outer_size", size); }
  Result<shell::PhysicalSize> inner_size() const override { return query("inner_size", size); }
  Result<double> scale_factor() const override { return query("scale_factor", scale); }
  // Reports no monitor and, unlike the other queries, cannot be told to fail.
  Result<std::optional<shell::Monitor>> current_monitor() const override {
    return std::optional<shell::Monitor>{};
  }

 private:
  // Logs first, so a test also sees attempts that fail, and applies the effect only on success, so
  // a failed operation leaves the state alone.
  template <class F>
  Status act(const std::string& name, F&& effect) {
    log.push_back(name);
    if (failing.contains(name)) return fail(name + " failed");
    effect();
    return {};
  }
  // Kept out of the log, so that reading the state does not disturb a check of the call order.
  template <class T>
  Result<T> query(const std::string& name, T value) const {
    if (failing.contains(name)) return fail(name + " failed");
    return value;
  }
  std::string label_;
};

class WindowedApp : public TempApp {
 public:
  // The windows are held by pointer, so the returned reference stays valid when more are added.
  // This way in does not touch the record of created windows.
  ScriptedWindow& add_window(const std::string& label) {
    windows_.push_back(std::make_unique<ScriptedWindow>(label));
    return *windows_.back();
  }
  // Null for an unknown or closed label. The cast holds because window() returns only entries of
  // the list, which are all scripted windows.
  ScriptedWindow* find(const std::string& label) {
    return static_cast<ScriptedWindow*>(window(label));
  }

  // Created windows come up shown and focused, as the shell's defaults have it.
  std::vector<shell::WindowConfig> created;
  bool create_fails = false;
  Result<shell::Window*> create_window(const shell::WindowConfig& config) override {
    // A failed creation leaves neither a record nor a window.
    if (create_fails) return fail("create failed");
    created.push_back(config);
    ScriptedWindow& window = add_window(config.label);
    window.visible = config.visible;
    window.focused = config.focus;
    window.page_loading = !config.defer_page_load;
    // Taken over without scaling, which agrees with the scale of 1.0 that a new window has.
    window.size = {static_cast<uint32_t>(config.inner_size.width),
                   static_cast<uint32_t>(config.inner_size.height)};
    return &window;
  }

  // A close request as the user makes it: the listener decides, else the window closes.
  void request_close(const std::string& label) {
    ScriptedWindow* target = find(label);
    if (target == nullptr) return;
    // With a listener the window stays open unless the listener closes it, so a test can check
    // that a close was turned into something else.
    if (auto listener = listeners_.find(label); listener != listeners_.end()) {
      listener->second("close-requested");
    } else {
      target->closed = true;
    }
  }
  // The window disappears without anyone asking (the shell destroyed it).
  void destroy(const std::string& label) {
    // The listener is dropped without being called. It goes even when the window was already
    // closed.
    if (ScriptedWindow* target = find(label)) target->closed = true;
    listeners_.erase(label);
  }
  bool has_listener(const std::string& label) const { return listeners_.contains(label); }
  Status listen_window_events(std::string_view label, WindowEventListener listener) override {
    // One listener for each label; a later one replaces it. The window need not exist yet.
    listeners_[std::string(label)] = std::move(listener);
    return {};
  }

  // What waits for a page to be ready, and for a delay, until the test says so.
  Status when_page_ready(std::string_view label, std::function<void()> task) override {
    page_ready_tasks_[std::string(label)].push_back(std::move(task));
    return {};
  }
  void report_page_ready(const std::string& label) {
    // Taken out before running, so a task may wait for the same page again. Such a new task runs
    // at the next report, not in this one.
    auto tasks = std::move(page_ready_tasks_[label]);
    page_ready_tasks_.erase(label);
    for (const auto& task : tasks) task();
  }
  std::vector<std::chrono::milliseconds> delays;  // of every task posted with one, in order
  Status post_to_main_after(std::chrono::milliseconds delay, std::function<void()> task) override {
    delays.push_back(delay);
    // Kept apart from TempApp's queue: run_posted() does not run these, only pass_delays() does.
    delayed_.push_back(std::move(task));
    return {};
  }
  void pass_delays() {
    // Runs one round, whatever the delays were and in posting order. A task that posts itself
    // again lands in the next round, so a repeating timer advances one step a call instead of
    // looping forever.
    auto tasks = std::move(delayed_);
    delayed_.clear();
    for (const auto& task : tasks) task();
  }

  std::optional<shell::TrayConfig> tray;
  std::function<void(const std::string&)> tray_handler;
  bool tray_fails = false;
  Status set_tray(const shell::TrayConfig& config,
                  std::function<void(const std::string&)> on_item) override {
    // A failure keeps the previous tray and its handler.
    if (tray_fails) return fail("tray failed");
    tray = config;
    tray_handler = std::move(on_item);
    return {};
  }

  void set_primary_screen(uint32_t width, uint32_t height) {
    // The work area fills the whole screen, with no room taken by a panel. The screen is not added
    // to the monitor list, which a test fills separately.
    shell::Monitor monitor;
    monitor.name = "screen";
    monitor.size = {width, height};
    monitor.work_area_size = {width, height};
    primary_ = monitor;
  }
  bool primary_query_fails = false;
  // Every attached monitor, the primary one included (empty: none listed).
  std::vector<shell::Monitor> monitors;

  shell::Window* window(std::string_view label) override {
    for (auto& window : windows_) {
      // Skipping closed windows lets a new window take over the label of an old one.
      if (!window->closed && window->label() == label) return window.get();
    }
    return nullptr;
  }
  std::vector<std::string> window_labels() const override {
    std::vector<std::string> labels;
    for (const auto& window : windows_) {
      if (!window->closed) labels.push_back(window->label());
    }
    return labels;
  }
  Result<std::optional<shell::Monitor>> primary_monitor() const override {
    if (primary_query_fails) return fail("monitor query failed");
    // Empty until a test sets a primary screen, which is a valid answer and not an error.
    return primary_;
  }
  Result<std::vector<shell::Monitor>> available_monitors() const override { return monitors; }

 private:
  // In creation order. Closed windows are kept, so references that a test holds stay usable.
  std::vector<std::unique_ptr<ScriptedWindow>> windows_;
  std::map<std::string, WindowEventListener> listeners_;
  std::map<std::string, std::vector<std::function<void()>>> page_ready_tasks_;
  std::vector<std::function<void()>> delayed_;
  std::optional<shell::Monitor> primary_;
};

}  // namespace kestu::testing
