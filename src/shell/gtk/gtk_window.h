#pragma once
// One toplevel GTK window holding one web view.
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "shell/backend.h"
#include "shell/gtk/window_drag.h"
#include "shell/gtk/window_fit.h"
#include "shell/gtk/window_placement.h"
#include "shell/gtk/x11_window.h"
#include "shell/window.h"

namespace shell::gtk {

// What a window needs from the backend it belongs to.
struct WindowHooks {
  std::function<void(IncomingCall)> on_call;
  std::function<void(const std::string& label, const std::string& event)> on_event;
};

// What every web view of the application shares.
struct WebViewShared {
  WebKitWebContext* context = nullptr;
  WebKitSettings* settings = nullptr;
  WebKitWebsitePolicies* policies = nullptr;
  GtkApplication* application = nullptr;
  std::string app_origin;  // e.g. "kestu://localhost"
  const std::vector<std::string>* init_scripts = nullptr;
};

class GtkShellWindow final : public Window {
 public:
  GtkShellWindow(const WindowConfig& config, const WebViewShared& shared, WindowHooks hooks);
  ~GtkShellWindow() override;
  GtkShellWindow(const GtkShellWindow&) = delete;
  GtkShellWindow& operator=(const GtkShellWindow&) = delete;

  const std::string& label() const override { return label_; }
  bool alive() const { return window_ != nullptr; }
  GtkWindow* gtk_window() const { return window_; }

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

  Status evaluate_script(const std::string& script);
  // Calls the page's flush (window.__KESTU_IPC__.flush), waits for the promise it answers and
  // then calls done; done also runs when the page has none or the call fails.
  void flush_page(std::function<void()> done);
  // Ends the page's web process at once (no reload follows). For the application's end, after the
  // flush: a page process left to end on its own after the application has gone is ended by the
  // web engine's watchdog with a trap when it takes over 10 s (a busy page, media or workers slow
  // to stop on a loaded machine).
  void end_web_process();

 private:
  // Fixes the size of a window the user may not resize (see the constructor).
  void hold_size(int width, int height);
  // Makes the web view, once; its page loads separately (load_page).
  void create_view();

  // What the web view is made with, kept for a view made after the constructor.
  struct ViewSetup {
    WebKitWebContext* context = nullptr;
    WebKitSettings* settings = nullptr;
    WebKitWebsitePolicies* policies = nullptr;
    bool transparent = false;
  };

  static gboolean on_delete(GtkWidget*, GdkEvent*, gpointer self);
  static gboolean on_map_event(GtkWidget*, GdkEvent*, gpointer self);
  static gboolean on_configure(GtkWidget*, GdkEvent*, gpointer self);
  static void on_destroy(GtkWidget*, gpointer self);
  static gboolean on_button_press(GtkWidget*, GdkEventButton* event, gpointer self);
  static gboolean on_button_release(GtkWidget*, GdkEventButton* event, gpointer self);
  static gboolean on_ipc_message(WebKitUserContentManager*, JSCValue* value,
                                 WebKitScriptMessageReply* reply, gpointer self);
  static void on_page_ready(WebKitUserContentManager*, WebKitJavascriptResult*, gpointer self);
  static gboolean on_decide_policy(WebKitWebView*, WebKitPolicyDecision* decision,
                                   WebKitPolicyDecisionType type, gpointer self);
  static GtkWidget* on_create(WebKitWebView*, WebKitNavigationAction*, gpointer self);
  static void on_web_process_terminated(WebKitWebView* view,
                                        WebKitWebProcessTerminationReason reason, gpointer self);

  Status gone() const;
  int scale() const;
  std::string page_origin() const;

  std::string label_;
  std::string app_origin_;
  std::string page_url_;
  bool page_loading_ = false;
  bool resizable_;
  bool center_;
  // The first size and place that keep the whole window, frame included, in its monitor's work
  // area (WindowConfig::fit_work_area); fitted at the first map and when the frame is published.
  std::optional<WorkAreaFit> work_area_fit_;
  bool mapped_once_ = false;
  std::optional<LogicalSize> min_inner_size_;
  bool always_on_top_;  // what was last asked for; GTK has no getter
  GtkWindow* window_ = nullptr;
  WebKitWebView* web_view_ = nullptr;  // made by create_view()
  ViewSetup view_setup_;
  std::optional<std::pair<int, int>> held_size_;
  WebKitUserContentManager* content_manager_ = nullptr;  // our own reference
  WindowHooks hooks_;
  std::optional<WindowPlacement> placement_;  // set once the window exists
  ConfigureAnswers configure_answers_;
  std::optional<WindowDrag> drag_;  // set once the web view exists
};

}  // namespace shell::gtk
