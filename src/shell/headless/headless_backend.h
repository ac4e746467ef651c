#pragma once
// A backend without a display, for tests: windows are plain state, screens and dialog answers
// are scripted, the opener and the file manager only record what they were asked, scripts run
// in a page are recorded per window, and the main thread is a queue the test drains.
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "shell/backend.h"
#include "shell/headless/headless_window.h"

namespace shell::headless {

// The answer a page gets to one call.
struct CallAnswer {
  std::optional<std::string> ok;   // the JSON text
  std::optional<std::string> err;  // the error text
  bool answered() const { return ok.has_value() || err.has_value(); }
};

class HeadlessBackend final : public Backend {
 public:
  HeadlessBackend();
  ~HeadlessBackend() override;

  // --- scripted screens (default: one 1920 x 1080 screen at scale 1 with a 40 px panel) ---
  void set_monitors(std::vector<Monitor> monitors, std::optional<size_t> primary = 0);
  void set_cursor_position(PhysicalPosition position) { cursor_ = position; }
  // The monitor holding the point (nullopt when none does).
  std::optional<Monitor> monitor_at(double x, double y) const;
  // The desktop's colour scheme every window reports: "light" (default) or "dark".
  void set_theme(std::string theme) { theme_ = std::move(theme); }
  const std::string& theme() const { return theme_; }

  // --- scripted dialogs: each dialog takes the next queued answer; none queued cancels it ---
  void queue_open_answer(std::optional<std::vector<std::string>> paths);
  void queue_save_answer(std::optional<std::string> path);
  void queue_message_answer(bool accepted);
  struct DialogRecord {
    std::string kind;  // "open", "save" or "message"
    std::string parent_label;
    FileDialogOptions file;
    MessageDialogOptions message;
  };
  const std::vector<DialogRecord>& dialogs() const { return dialogs_; }

  // --- recorded requests ---
  const std::vector<std::string>& opened_urls() const { return opened_urls_; }
  const std::vector<std::filesystem::path>& revealed_items() const { return revealed_; }
  const std::vector<std::string>& scripts(std::string_view label) const;
  // Called for every script run in a page, after it is recorded.
  void set_script_observer(std::function<void(const std::string&, const std::string&)> observer) {
    script_observer_ = std::move(observer);
  }
  const std::vector<std::string>& init_scripts() const { return init_scripts_; }
  const std::optional<TrayConfig>& tray() const { return tray_; }

  // --- what a page or the user does ---
  // Posts a message from the page of the window; the answer fills in when the call is answered,
  // and then `on_answer` runs (on the thread that answered: the main thread).
  std::shared_ptr<CallAnswer> invoke(const std::string& label, std::string message_json,
                                     std::string origin = "kestu://localhost",
                                     std::function<void(const CallAnswer&)> on_answer = {});
  AssetResponse request(const std::string& scheme, const std::string& path,
                        std::optional<std::string> range = std::nullopt);
  void request_close(const std::string& label);
  // The window's page says it has drawn what it opened to show.
  void report_page_ready(const std::string& label);
  void reopen();
  void click_tray_item(const std::string& item_id);

  HeadlessWindow* headless_window(std::string_view label);

  // --- the main thread ---
  // Runs every task posted so far and those they post; returns how many ran.
  size_t drain();
  // Drains until done() holds, waiting for tasks from other threads; false when the wait for a
  // task outlasts `patience` (a test that would otherwise hang).
  bool run_until(const std::function<bool()>& done,
                 std::chrono::milliseconds patience = std::chrono::seconds(60));
  std::optional<int> exit_code() const { return exit_code_; }
  // There is no clock here: tasks posted with a delay wait until the test lets their time pass.
  // Queues every one of them on the main thread, as if all their delays had passed; returns how
  // many there were.
  size_t pass_delays();

  // --- Backend ---
  void set_call_handler(CallHandler handler) override { call_handler_ = std::move(handler); }
  void set_window_event_handler(WindowEventHandler handler) override {
    event_handler_ = std::move(handler);
  }
  void set_reopen_handler(ReopenHandler handler) override { reopen_handler_ = std::move(handler); }
  void set_asset_handler(AssetHandler handler) override { asset_handler_ = std::move(handler); }
  void add_init_script(std::string script) override { init_scripts_.push_back(std::move(script)); }

  Result<Window*> create_window(const WindowConfig& config) override;
  Window* window(std::string_view label) override { return headless_window(label); }
  std::vector<std::string> window_labels() const override;
  Status evaluate_script(std::string_view label, const std::string& script) override;
  // No page runs here: nothing is held back.
  void flush_page(std::string_view, std::function<void()> done) override { done(); }

  Result<std::optional<Monitor>> primary_monitor() const override;
  Result<std::vector<Monitor>> available_monitors() const override { return monitors_; }
  Result<PhysicalPosition> cursor_position() const override { return cursor_; }

  Status set_tray(const TrayConfig& config, TrayHandler on_item) override;

  void open_file_dialog(const std::string& parent_label, const FileDialogOptions& options,
                        std::function<void(std::optional<std::vector<std::string>>)> done) override;
  void save_file_dialog(const std::string& parent_label, const FileDialogOptions& options,
                        std::function<void(std::optional<std::string>)> done) override;
  void message_dialog(const std::string& parent_label, const MessageDialogOptions& options,
                      std::function<void(bool accepted)> done) override;

  Status open_url(const std::string& url) override;
  Status reveal_item(const std::filesystem::path& path) override;

  void post_to_main(std::function<void()> task) override;
  void post_to_main_after(std::chrono::milliseconds delay, std::function<void()> task) override;
  // Calls ready, then runs posted tasks until exit is asked for; returns the exit code.
  int run(std::function<void()> ready) override;
  void exit(int code) override;

 private:
  friend class HeadlessWindow;
  void focus_only(HeadlessWindow* window);
  void window_closed(const std::string& label);

  std::vector<std::unique_ptr<HeadlessWindow>> windows_;
  std::vector<std::unique_ptr<HeadlessWindow>> graveyard_;
  std::vector<Monitor> monitors_;
  std::optional<size_t> primary_;
  PhysicalPosition cursor_;
  std::string theme_ = "light";
  std::deque<std::optional<std::vector<std::string>>> open_answers_;
  std::deque<std::optional<std::string>> save_answers_;
  std::deque<bool> message_answers_;
  std::vector<DialogRecord> dialogs_;
  std::vector<std::string> opened_urls_;
  std::vector<std::filesystem::path> revealed_;
  std::map<std::string, std::vector<std::string>, std::less<>> scripts_;
  std::function<void(const std::string&, const std::string&)> script_observer_;
  std::vector<std::string> init_scripts_;
  std::optional<TrayConfig> tray_;
  TrayHandler tray_handler_;
  CallHandler call_handler_;
  WindowEventHandler event_handler_;
  ReopenHandler reopen_handler_;
  AssetHandler asset_handler_;

  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::function<void()>> tasks_;
  std::vector<std::function<void()>> delayed_;
  bool exit_requested_ = false;
  std::optional<int> exit_code_;
};

}  // namespace shell::headless
