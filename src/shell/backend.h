#pragma once
// What a backend provides to the App: windows with web views, the tray, dialogs,
// monitors, the opener, the run loop and a way onto the main thread. Two
// implementations: gtk/ (the real application) and headless/ (tests).
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/result.h"
#include "common/unique_fd.h"
#include "shell/geometry.h"
#include "shell/window.h"

namespace shell {

struct WindowConfig {
  std::string label;
  std::string url_path;  // path of the app origin, e.g. "/pet"
  std::string title;
  LogicalSize inner_size;
  std::optional<LogicalSize> min_inner_size;
  // The first inner size is made smaller (never below min_inner_size) where the window with its
  // frame would not fit in the work area of the monitor it opens on, and the frame is moved into
  // that area.
  bool fit_work_area = false;
  bool center = false;
  bool resizable = true;
  bool transparent = false;
  bool decorations = true;
  bool shadow = true;
  bool always_on_top = false;
  bool skip_taskbar = false;
  bool accept_first_mouse = false;
  bool visible = true;
  bool focus = true;
  // The page waits for Window::load_page() instead of loading as the window is created.
  bool defer_page_load = false;
  // The window's icon, square RGBA rows of icon_size pixels; none when empty (the App fills in
  // the application's window icon).
  std::vector<uint8_t> icon_rgba;
  uint32_t icon_size = 0;
  // This window's own scripts, run at document start after the backend's shared init scripts
  // (the App puts the window's label here).
  std::vector<std::string> init_scripts;
};

struct TrayMenuItem {
  std::string id;  // empty for a separator
  std::string text;
};

struct TrayConfig {
  std::string tooltip;
  std::vector<TrayMenuItem> items;
  std::vector<uint8_t> icon_rgba;  // square RGBA image
  uint32_t icon_size = 32;
};

struct FileFilter {
  std::string name;
  std::vector<std::string> extensions;
};

struct FileDialogOptions {
  std::string title;
  std::vector<FileFilter> filters;
  std::optional<std::string> default_path;
  bool multiple = false;
  bool directory = false;
};

struct MessageDialogOptions {
  std::string title;
  std::string message;
  std::string kind;  // "info", "warning", "error"
  std::optional<std::string> ok_label;
  std::optional<std::string> cancel_label;
};

// One answer to a call from a page: exactly one of resolve / reject, exactly once.
class Reply {
 public:
  virtual ~Reply() = default;
  virtual void resolve(std::string json) = 0;  // a JSON text
  virtual void reject(std::string error_text) = 0;
};

// A message posted by a page through the IPC handler.
struct IncomingCall {
  std::string window_label;
  std::string origin;  // the page's URL origin, for the local-context check
  std::string message_json;
  std::unique_ptr<Reply> reply;
};

// A request of a page for the app scheme ("kestu://localhost/...") or the asset scheme
// ("asset://localhost/<percent-encoded absolute path>"). Requests for another host than
// "localhost" never reach the handler.
struct AssetRequest {
  std::string scheme;  // "kestu" or "asset"
  // The path as the page wrote it, still percent-encoded, without query or fragment ("/" at
  // least).
  std::string path;
  std::optional<std::string> range;  // the Range header, when the page sent one
};

// Part of an open file, served in place of a body: the backend reads it as the page consumes it,
// so a large file is never held in memory, nor read on the main thread.
struct FileSlice {
  kestu::UniqueFd fd;
  std::uint64_t offset = 0;
  std::uint64_t length = 0;
};

// The answer to an AssetRequest.
struct AssetResponse {
  int status = 200;
  std::string mime_type;
  std::string body;
  std::vector<std::pair<std::string, std::string>> headers;  // e.g. Content-Security-Policy
  std::optional<FileSlice> file;  // when set, the content instead of `body`
};

// A short text answer, mostly a refusal: plain_response(403, "Forbidden").
inline AssetResponse plain_response(int status, std::string text) {
  AssetResponse response;
  response.status = status;
  response.mime_type = "text/plain";
  response.body = std::move(text);
  return response;
}

class Backend {
 public:
  virtual ~Backend() = default;

  using CallHandler = std::function<void(IncomingCall)>;
  using TrayHandler = std::function<void(const std::string& item_id)>;
  // Window events: "close-requested" (the user asked to close it; the window stays, the App
  // hides or closes it), "destroyed" (it is gone; its Window object answers errors) and
  // "page-ready" (its page said it has drawn what it opened to show).
  using WindowEventHandler =
      std::function<void(const std::string& label, const std::string& event)>;
  using ReopenHandler = std::function<void()>;

  virtual void set_call_handler(CallHandler handler) = 0;
  virtual void set_window_event_handler(WindowEventHandler handler) = 0;
  virtual void set_reopen_handler(ReopenHandler handler) = 0;
  using AssetHandler = std::function<AssetResponse(const AssetRequest& request)>;
  virtual void set_asset_handler(AssetHandler handler) = 0;
  // Scripts every page gets at document start, before its own scripts (set before windows exist).
  virtual void add_init_script(std::string script) = 0;

  virtual Result<Window*> create_window(const WindowConfig& config) = 0;
  virtual Window* window(std::string_view label) = 0;
  virtual std::vector<std::string> window_labels() const = 0;
  // Runs script in the window's page (channels, events).
  virtual Status evaluate_script(std::string_view label, const std::string& script) = 0;
  // Asks the window's page to write what it still holds back (a save waiting for a burst of
  // changes to end) and calls `done` on the main thread once the page has answered, at once when
  // there is no such page. A page may never answer: the caller bounds the wait.
  virtual void flush_page(std::string_view label, std::function<void()> done) = 0;

  virtual Result<std::optional<Monitor>> primary_monitor() const = 0;
  virtual Result<std::vector<Monitor>> available_monitors() const = 0;
  virtual Result<PhysicalPosition> cursor_position() const = 0;

  virtual Status set_tray(const TrayConfig& config, TrayHandler on_item) = 0;

  // Dialogs answer later, on the main thread.
  virtual void open_file_dialog(
      const std::string& parent_label, const FileDialogOptions& options,
      std::function<void(std::optional<std::vector<std::string>>)> done) = 0;
  virtual void save_file_dialog(const std::string& parent_label, const FileDialogOptions& options,
                                std::function<void(std::optional<std::string>)> done) = 0;
  virtual void message_dialog(const std::string& parent_label, const MessageDialogOptions& options,
                              std::function<void(bool accepted)> done) = 0;

  virtual Status open_url(const std::string& url) = 0;
  virtual Status reveal_item(const std::filesystem::path& path) = 0;

  virtual void post_to_main(std::function<void()> task) = 0;
  virtual void post_to_main_after(std::chrono::milliseconds delay, std::function<void()> task) = 0;
  // Runs the loop; `ready` is called once when it has started. Returns the exit code.
  virtual int run(std::function<void()> ready) = 0;
  virtual void exit(int code) = 0;
};

}  // namespace shell
