#include "shell/gtk/gtk_window.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "shell/desktop_theme.h"
#include "shell/gtk/monitors.h"
#include "shell/gtk/script_reply.h"
#include "shell/window_fit.h"

namespace shell::gtk {

namespace {

constexpr const char* kWindowClosed = "the window has been closed";

const std::string& configured_notice() {
  static const std::string script =
      "window.dispatchEvent(new Event('" + std::string(kWindowConfiguredEvent) + "'));";
  return script;
}

int to_int(double value) { return static_cast<int>(std::lround(value)); }

// GTK places windows in logical pixels; a physical coordinate is divided by the scale and
// rounded towards minus infinity so that negative positions move the same way as positive ones.
int physical_to_logical(int32_t value, int scale) {
  return static_cast<int>(std::floor(static_cast<double>(value) / scale));
}

uint32_t to_physical_size(int logical, int scale) {
  return logical <= 0 ? 0u : static_cast<uint32_t>(logical * scale);
}

// Transparent windows: paint the whole surface clear before the web view draws over it.
gboolean clear_background(GtkWidget*, cairo_t* cr, gpointer) {
  cairo_save(cr);
  cairo_set_source_rgba(cr, 0, 0, 0, 0);
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  cairo_paint(cr);
  cairo_restore(cr);
  return FALSE;
}

// What the window manager last reported; a window never realized has no state yet.
bool has_state(GtkWidget* window, GdkWindowState flag) {
  GdkWindow* gdk_window = gtk_widget_get_window(window);
  return gdk_window != nullptr && (gdk_window_get_state(gdk_window) & flag) != 0;
}

// A malformed image leaves the window manager's default icon in place.
void set_icon(GtkWindow* window, const std::vector<uint8_t>& rgba, uint32_t size) {
  if (size == 0 || rgba.size() != static_cast<size_t>(size) * size * 4) return;
  // The pixbuf keeps its own copy: the window holds on to it after the config is gone.
  GBytes* bytes = g_bytes_new(rgba.data(), rgba.size());
  const int side = static_cast<int>(size);
  GdkPixbuf* icon =
      gdk_pixbuf_new_from_bytes(bytes, GDK_COLORSPACE_RGB, TRUE, 8, side, side, side * 4);
  g_bytes_unref(bytes);
  gtk_window_set_icon(window, icon);
  g_object_unref(icon);
}

void finish_evaluation(GObject* source, GAsyncResult* result, gpointer) {
  GError* error = nullptr;
  JSCValue* value =
      webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(source), result, &error);
  // A delivery to a page that has gone away or not yet defined its receiver is dropped.
  if (value != nullptr) g_object_unref(value);
  if (error != nullptr) g_error_free(error);
}

// The body of an async function: its promise is awaited before the call finishes.
constexpr const char* kFlushBody =
    "const ipc = window.__KESTU_IPC__;"
    "if (ipc && typeof ipc.flush === 'function') await ipc.flush();"
    "return null;";

void finish_flush(GObject* source, GAsyncResult* result, gpointer data) {
  const std::unique_ptr<std::function<void()>> done(static_cast<std::function<void()>*>(data));
  GError* error = nullptr;
  JSCValue* value = webkit_web_view_call_async_javascript_function_finish(WEBKIT_WEB_VIEW(source),
                                                                          result, &error);
  if (value != nullptr) g_object_unref(value);
  if (error != nullptr) g_error_free(error);
  (*done)();
}

}  // namespace

GtkShellWindow::GtkShellWindow(const WindowConfig& config, const WebViewShared& shared,
                               WindowHooks hooks)
    : label_(config.label),
      app_origin_(shared.app_origin),
      page_url_(shared.app_origin + config.url_path),
      resizable_(config.resizable),
      center_(config.center),
      min_inner_size_(config.min_inner_size),
      always_on_top_(config.always_on_top),
      hooks_(std::move(hooks)) {
  window_ = GTK_WINDOW(gtk_window_new(GTK_WINDOW_TOPLEVEL));
  placement_.emplace(window_);
  if (shared.application != nullptr) gtk_window_set_application(window_, shared.application);
  gtk_window_set_title(window_, config.title.c_str());
  gtk_window_set_decorated(window_, config.decorations);
  // A window the user may not resize is still resizable for GTK, held at one size by equal
  // minimum and maximum hints: GTK sizes a non-resizable window to its content's natural size,
  // and a web view's natural size never falls below the largest size it has had.
  gtk_window_set_resizable(window_, TRUE);
  gtk_window_set_keep_above(window_, config.always_on_top);
  gtk_window_set_skip_taskbar_hint(window_, config.skip_taskbar);
  gtk_window_set_skip_pager_hint(window_, config.skip_taskbar);
  gtk_window_set_focus_on_map(window_, config.focus);
  // The first click on an inactive window reaches the page on X11 without further setup; the
  // window only has to accept the focus that comes with it.
  gtk_window_set_accept_focus(window_, TRUE);
  if (config.resizable) {
    LogicalSize first = config.inner_size;
    if (config.fit_work_area) {
      // The frame is not known before the window manager has taken the window: the inner size
      // alone fits now, and the frame's part once it is mapped.
      if (auto screen = primary_monitor(); screen && *screen) {
        first = fit_inner_size(first, config.min_inner_size, logical_work_area(**screen), {});
      }
      work_area_fit_.emplace(window_,
                             WorkAreaFit::Options{
                                 .wanted = config.inner_size,
                                 .minimum = config.min_inner_size,
                                 .centre = config.center,
                                 .move = [this](int x, int y) { placement_->move_to(x, y); },
                             });
    }
    gtk_window_set_default_size(window_, to_int(first.width), to_int(first.height));
  }
  if (config.min_inner_size) {
    GdkGeometry geometry{};
    geometry.min_width = to_int(config.min_inner_size->width);
    geometry.min_height = to_int(config.min_inner_size->height);
    gtk_window_set_geometry_hints(window_, nullptr, &geometry, GDK_HINT_MIN_SIZE);
  }
  if (config.center) gtk_window_set_position(window_, GTK_WIN_POS_CENTER);
  set_icon(window_, config.icon_rgba, config.icon_size);

  content_manager_ = webkit_user_content_manager_new();
  webkit_user_content_manager_register_script_message_handler_with_reply(content_manager_, "ipc",
                                                                         nullptr);
  g_signal_connect(content_manager_, "script-message-with-reply-received::ipc",
                   G_CALLBACK(on_ipc_message), this);
  // A one-way notice, no command: the page says it has drawn what it opened to show.
  webkit_user_content_manager_register_script_message_handler(content_manager_, "pageReady");
  g_signal_connect(content_manager_, "script-message-received::pageReady",
                   G_CALLBACK(on_page_ready), this);
  if (shared.init_scripts != nullptr) {
    for (const std::string& source : *shared.init_scripts) {
      WebKitUserScript* script =
          webkit_user_script_new(source.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                 WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
      webkit_user_content_manager_add_script(content_manager_, script);
      webkit_user_script_unref(script);
    }
  }

  view_setup_ = ViewSetup{shared.context, shared.settings, shared.policies, config.transparent};
  if (config.transparent) {
    GdkScreen* screen = gtk_widget_get_screen(GTK_WIDGET(window_));
    if (GdkVisual* visual = gdk_screen_get_rgba_visual(screen)) {
      gtk_widget_set_visual(GTK_WIDGET(window_), visual);
    }
    gtk_widget_set_app_paintable(GTK_WIDGET(window_), TRUE);
    g_signal_connect(window_, "draw", G_CALLBACK(clear_background), nullptr);
  }
  if (!config.resizable) {
    hold_size(to_int(config.inner_size.width), to_int(config.inner_size.height));
  }
  g_signal_connect(window_, "delete-event", G_CALLBACK(on_delete), this);
  g_signal_connect(window_, "map-event", G_CALLBACK(on_map_event), this);
  g_signal_connect(window_, "configure-event", G_CALLBACK(on_configure), this);
  g_signal_connect(window_, "destroy", G_CALLBACK(on_destroy), this);
  // A web view starts its web process as it is made: a window whose page waits gets its view
  // with the page (or when shown), so that process does not start beside another page's start.
  if (!config.defer_page_load) {
    create_view();
    (void)load_page();
  }
  if (config.visible) {
    if (config.focus) {
      gtk_window_present(window_);
    } else {
      gtk_widget_show(GTK_WIDGET(window_));
    }
  }
}

GtkShellWindow::~GtkShellWindow() {
  drag_.reset();
  configure_answers_.detach();
  work_area_fit_.reset();
  if (content_manager_ != nullptr) {
    g_signal_handlers_disconnect_by_data(content_manager_, this);
  }
  if (window_ != nullptr) {
    g_signal_handlers_disconnect_by_data(window_, this);
    if (web_view_ != nullptr) g_signal_handlers_disconnect_by_data(web_view_, this);
    gtk_widget_destroy(GTK_WIDGET(window_));
  }
  if (content_manager_ != nullptr) g_object_unref(content_manager_);
}

void GtkShellWindow::create_view() {
  if (web_view_ != nullptr || !alive()) return;
  const ViewSetup& setup = view_setup_;
  web_view_ = WEBKIT_WEB_VIEW(g_object_new(
      WEBKIT_TYPE_WEB_VIEW, "web-context", setup.context, "settings", setup.settings,
      "user-content-manager", content_manager_, "website-policies", setup.policies, nullptr));
  if (held_size_)
    gtk_widget_set_size_request(GTK_WIDGET(web_view_), held_size_->first, held_size_->second);
  drag_.emplace(window_, GTK_WIDGET(web_view_), *placement_, configure_answers_);
  if (setup.transparent) {
    const GdkRGBA clear{0, 0, 0, 0};
    webkit_web_view_set_background_color(web_view_, &clear);
  }
  g_signal_connect(web_view_, "button-press-event", G_CALLBACK(on_button_press), this);
  g_signal_connect(web_view_, "button-release-event", G_CALLBACK(on_button_release), this);
  g_signal_connect(web_view_, "decide-policy", G_CALLBACK(on_decide_policy), this);
  g_signal_connect(web_view_, "create", G_CALLBACK(on_create), this);
  g_signal_connect(web_view_, "web-process-terminated", G_CALLBACK(on_web_process_terminated),
                   this);
  gtk_container_add(GTK_CONTAINER(window_), GTK_WIDGET(web_view_));
  gtk_widget_show(GTK_WIDGET(web_view_));
}

Status GtkShellWindow::gone() const { return kestu::fail(kWindowClosed); }

int GtkShellWindow::scale() const {
  const int factor = gtk_widget_get_scale_factor(GTK_WIDGET(window_));
  return factor > 0 ? factor : 1;
}

Status GtkShellWindow::show() {
  if (!alive()) return gone();
  create_view();
  placement_->show();
  return {};
}

Status GtkShellWindow::hide() {
  if (!alive()) return gone();
  placement_->hide();
  return {};
}

Status GtkShellWindow::close() {
  if (!alive()) return gone();
  gtk_widget_destroy(GTK_WIDGET(window_));  // on_destroy forgets the widgets
  return {};
}

Status GtkShellWindow::load_page() {
  if (!alive()) return gone();
  if (page_loading_) return {};
  create_view();
  page_loading_ = true;
  webkit_web_view_load_uri(web_view_, page_url_.c_str());
  return {};
}

Status GtkShellWindow::set_focus() {
  if (!alive()) return gone();
  gtk_window_present_with_time(window_, gtk_get_current_event_time());
  return {};
}

Status GtkShellWindow::unminimize() {
  if (!alive()) return gone();
  gtk_window_deiconify(window_);
  return {};
}

Status GtkShellWindow::set_always_on_top(bool on) {
  if (!alive()) return gone();
  gtk_window_set_keep_above(window_, on);
  always_on_top_ = on;
  return {};
}

Status GtkShellWindow::set_position(PhysicalPosition position) {
  if (!alive()) return gone();
  const int factor = scale();
  configure_answers_.asking(GTK_WIDGET(window_));
  placement_->move_to(physical_to_logical(position.x, factor),
                      physical_to_logical(position.y, factor));
  return {};
}

Status GtkShellWindow::set_logical_position(LogicalPosition position) {
  if (!alive()) return gone();
  configure_answers_.asking(GTK_WIDGET(window_));
  placement_->move_to(to_int(position.x), to_int(position.y));
  return {};
}

Status GtkShellWindow::set_size(LogicalSize size) {
  if (!alive()) return gone();
  const int width = std::max(1, to_int(size.width));
  const int height = std::max(1, to_int(size.height));
  if (!resizable_) hold_size(width, height);
  configure_answers_.asking(GTK_WIDGET(window_));
  gtk_window_resize(window_, width, height);
  return {};
}

void GtkShellWindow::hold_size(int width, int height) {
  held_size_.emplace(width, height);
  if (web_view_ != nullptr) gtk_widget_set_size_request(GTK_WIDGET(web_view_), width, height);
  GdkGeometry geometry{};
  geometry.min_width = geometry.max_width = width;
  geometry.min_height = geometry.max_height = height;
  gtk_window_set_geometry_hints(window_, nullptr, &geometry,
                                static_cast<GdkWindowHints>(GDK_HINT_MIN_SIZE | GDK_HINT_MAX_SIZE));
}

Status GtkShellWindow::start_dragging() {
  if (!alive()) return gone();
  if (!gtk_widget_get_visible(GTK_WIDGET(window_)) || !drag_) {
    return kestu::fail("the window is not shown");
  }
  drag_->start();
  return {};
}

Status GtkShellWindow::toggle_maximize() {
  if (!alive()) return gone();
  if (gtk_window_is_maximized(window_)) {
    gtk_window_unmaximize(window_);
  } else {
    gtk_window_maximize(window_);
  }
  return {};
}

Result<bool> GtkShellWindow::is_visible() const {
  if (!alive()) return kestu::fail(kWindowClosed);
  return gtk_widget_get_visible(GTK_WIDGET(window_)) != FALSE;
}

Result<bool> GtkShellWindow::is_minimized() const {
  if (!alive()) return kestu::fail(kWindowClosed);
  return has_state(GTK_WIDGET(window_), GDK_WINDOW_STATE_ICONIFIED);
}

Result<bool> GtkShellWindow::is_maximized() const {
  if (!alive()) return kestu::fail(kWindowClosed);
  return gtk_window_is_maximized(window_) != FALSE;
}

Result<bool> GtkShellWindow::is_focused() const {
  if (!alive()) return kestu::fail(kWindowClosed);
  return gtk_window_is_active(window_) != FALSE;
}

Result<bool> GtkShellWindow::is_fullscreen() const {
  if (!alive()) return kestu::fail(kWindowClosed);
  return has_state(GTK_WIDGET(window_), GDK_WINDOW_STATE_FULLSCREEN);
}

Result<bool> GtkShellWindow::is_enabled() const {
  if (!alive()) return kestu::fail(kWindowClosed);
  return gtk_widget_is_sensitive(GTK_WIDGET(window_)) != FALSE;
}

Result<bool> GtkShellWindow::is_always_on_top() const {
  if (!alive()) return kestu::fail(kWindowClosed);
  // GTK can set keep-above but not read it back; the window manager's state flag lags behind
  // the request and is missing while the window is hidden.
  return always_on_top_;
}

Result<std::string> GtkShellWindow::theme() const {
  if (!alive()) return kestu::fail(kWindowClosed);
  gboolean prefer_dark = FALSE;
  gchar* name = nullptr;
  g_object_get(gtk_widget_get_settings(GTK_WIDGET(window_)), "gtk-application-prefer-dark-theme",
               &prefer_dark, "gtk-theme-name", &name, nullptr);
  std::string theme_name = name != nullptr ? name : "";
  g_free(name);
  // GTK_THEME overrides the settings' theme for this process.
  if (const char* forced = g_getenv("GTK_THEME"); forced != nullptr && *forced != '\0') {
    theme_name = forced;
  }
  return std::string(theme_from(prefer_dark != FALSE, theme_name));
}

Result<PhysicalPosition> GtkShellWindow::outer_position() const {
  if (!alive()) return kestu::fail(kWindowClosed);
  const int factor = scale();
  if (auto to = drag_ ? drag_->moving_to() : std::nullopt) {
    return PhysicalPosition{to->x * factor, to->y * factor};
  }
  if (auto frame = placement_->placed_frame()) {
    return PhysicalPosition{frame->x * factor, frame->y * factor};
  }
  if (auto hidden_at = placement_->hidden_at()) {
    return PhysicalPosition{hidden_at->x * factor, hidden_at->y * factor};
  }
  int x = 0;
  int y = 0;
  gtk_window_get_position(window_, &x, &y);
  return PhysicalPosition{x * factor, y * factor};
}

Result<PhysicalPosition> GtkShellWindow::inner_position() const {
  if (!alive()) return kestu::fail(kWindowClosed);
  GdkWindow* gdk_window = gtk_widget_get_window(GTK_WIDGET(window_));
  if (gdk_window == nullptr || !gtk_widget_get_mapped(GTK_WIDGET(window_)) ||
      placement_->awaiting_map()) {
    return outer_position();
  }
  const int factor = scale();
  int x = 0;
  int y = 0;
  gdk_window_get_origin(gdk_window, &x, &y);
  return PhysicalPosition{x * factor, y * factor};
}

Result<PhysicalSize> GtkShellWindow::outer_size() const {
  if (!alive()) return kestu::fail(kWindowClosed);
  const int factor = scale();
  if (auto frame = placement_->mapped_frame()) {
    return PhysicalSize{to_physical_size(frame->width, factor),
                        to_physical_size(frame->height, factor)};
  }
  return inner_size();
}

Result<PhysicalSize> GtkShellWindow::inner_size() const {
  if (!alive()) return kestu::fail(kWindowClosed);
  const int factor = scale();
  int width = 0;
  int height = 0;
  gtk_window_get_size(window_, &width, &height);
  return PhysicalSize{to_physical_size(width, factor), to_physical_size(height, factor)};
}

Result<double> GtkShellWindow::scale_factor() const {
  if (!alive()) return kestu::fail(kWindowClosed);
  return static_cast<double>(scale());
}

Result<std::optional<Monitor>> GtkShellWindow::current_monitor() const {
  if (!alive()) return kestu::fail(kWindowClosed);
  return monitor_of_window(window_);
}

Status GtkShellWindow::evaluate_script(const std::string& script) {
  if (!alive()) return gone();
  if (web_view_ == nullptr) return {};  // no page yet to take it
  webkit_web_view_evaluate_javascript(web_view_, script.c_str(), static_cast<gssize>(script.size()),
                                      nullptr, nullptr, nullptr, finish_evaluation, nullptr);
  return {};
}

void GtkShellWindow::flush_page(std::function<void()> done) {
  if (!alive() || web_view_ == nullptr) return done();
  auto owned = std::make_unique<std::function<void()>>(std::move(done));
  webkit_web_view_call_async_javascript_function(web_view_, kFlushBody, -1, nullptr, nullptr,
                                                 nullptr, nullptr, finish_flush, owned.release());
}

void GtkShellWindow::end_web_process() {
  if (web_view_ != nullptr) webkit_web_view_terminate_web_process(web_view_);
}

std::string GtkShellWindow::page_origin() const {
  if (web_view_ == nullptr) return {};
  const char* uri = webkit_web_view_get_uri(web_view_);
  if (uri == nullptr) return {};
  GUri* parsed = g_uri_parse(uri, G_URI_FLAGS_ENCODED, nullptr);
  if (parsed == nullptr) return {};
  std::string origin = g_uri_get_scheme(parsed);
  origin += "://";
  if (const char* host = g_uri_get_host(parsed)) origin += host;
  if (const int port = g_uri_get_port(parsed); port > 0) origin += ":" + std::to_string(port);
  g_uri_unref(parsed);
  return origin;
}

gboolean GtkShellWindow::on_map_event(GtkWidget*, GdkEvent*, gpointer data) {
  auto* self = static_cast<GtkShellWindow*>(data);
  self->placement_->mapped();
  if (self->work_area_fit_ && !self->mapped_once_) self->work_area_fit_->mapped();
  self->mapped_once_ = true;
  return FALSE;
}

// The window manager has applied the latest move or resize asked for, or answered it with the
// frame it keeps: the page, which asked for it and cannot tell when that happens, reads the frame
// again. One notice answers one request: notices of earlier requests and second notices are not
// passed on, or the page would take them for the answer to its next request.
gboolean GtkShellWindow::on_configure(GtkWidget*, GdkEvent*, gpointer data) {
  auto* self = static_cast<GtkShellWindow*>(data);
  if (self->configure_answers_.take_answer()) {
    if (self->drag_) self->drag_->answered();
    (void)self->evaluate_script(configured_notice());
  }
  return FALSE;
}

gboolean GtkShellWindow::on_delete(GtkWidget*, GdkEvent*, gpointer data) {
  auto* self = static_cast<GtkShellWindow*>(data);
  // The window stays; the App decides whether a close request hides or closes it.
  if (self->hooks_.on_event) self->hooks_.on_event(self->label_, "close-requested");
  return TRUE;
}

void GtkShellWindow::on_destroy(GtkWidget*, gpointer data) {
  auto* self = static_cast<GtkShellWindow*>(data);
  self->drag_.reset();
  self->configure_answers_.detach();
  self->work_area_fit_.reset();
  g_signal_handlers_disconnect_by_data(self->content_manager_, self);
  if (self->web_view_ != nullptr) g_signal_handlers_disconnect_by_data(self->web_view_, self);
  g_signal_handlers_disconnect_by_data(self->window_, self);
  self->window_ = nullptr;
  self->web_view_ = nullptr;
  if (self->hooks_.on_event) self->hooks_.on_event(self->label_, "destroyed");
}

gboolean GtkShellWindow::on_button_press(GtkWidget*, GdkEventButton* event, gpointer data) {
  auto* self = static_cast<GtkShellWindow*>(data);
  if (event->type == GDK_BUTTON_PRESS) self->drag_->pressed(*event);
  return FALSE;  // the page gets the press as usual
}

gboolean GtkShellWindow::on_button_release(GtkWidget*, GdkEventButton* event, gpointer data) {
  auto* self = static_cast<GtkShellWindow*>(data);
  self->drag_->released(*event);
  return FALSE;
}

gboolean GtkShellWindow::on_ipc_message(WebKitUserContentManager*, JSCValue* value,
                                        WebKitScriptMessageReply* reply, gpointer data) {
  auto* self = static_cast<GtkShellWindow*>(data);
  IncomingCall call;
  call.window_label = self->label_;
  call.origin = self->page_origin();
  if (char* json = jsc_value_to_json(value, 0)) {
    call.message_json = json;
    g_free(json);
  } else {
    call.message_json = "null";  // undefined, a function, a cycle: nothing JSON can hold
  }
  call.reply = std::make_unique<ScriptReply>(reply, jsc_value_get_context(value));
  if (self->hooks_.on_call) {
    self->hooks_.on_call(std::move(call));
  } else {
    call.reply->reject("no command handler is installed");
  }
  return TRUE;
}

void GtkShellWindow::on_page_ready(WebKitUserContentManager*, WebKitJavascriptResult*,
                                   gpointer data) {
  auto* self = static_cast<GtkShellWindow*>(data);
  if (self->hooks_.on_event) self->hooks_.on_event(self->label_, "page-ready");
}

gboolean GtkShellWindow::on_decide_policy(WebKitWebView*, WebKitPolicyDecision* decision,
                                          WebKitPolicyDecisionType type, gpointer data) {
  auto* self = static_cast<GtkShellWindow*>(data);
  if (type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION) {
    webkit_policy_decision_ignore(decision);
    return TRUE;
  }
  if (type != WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION) return FALSE;
  WebKitNavigationAction* action = webkit_navigation_policy_decision_get_navigation_action(
      WEBKIT_NAVIGATION_POLICY_DECISION(decision));
  const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
  const std::string target = uri != nullptr ? uri : "";
  // The windows hold the application's own pages only: a page that carries the command
  // bridge never navigates to another origin.
  const bool own_page = target == self->app_origin_ || target.starts_with(self->app_origin_ + "/");
  if (own_page || target == "about:blank") return FALSE;
  webkit_policy_decision_ignore(decision);
  return TRUE;
}

GtkWidget* GtkShellWindow::on_create(WebKitWebView*, WebKitNavigationAction*, gpointer) {
  return nullptr;  // pages open no windows of their own
}

void GtkShellWindow::on_web_process_terminated(WebKitWebView* view,
                                               WebKitWebProcessTerminationReason reason,
                                               gpointer self) {
  // Only the application's end asks for a page process to end (end_web_process).
  if (reason == WEBKIT_WEB_PROCESS_TERMINATED_BY_API) return;
  // The page comes back by a reload; the line tells why it went, which nothing else would.
  const char* why = reason == WEBKIT_WEB_PROCESS_CRASHED ? "crashed" : "exceeded its memory limit";
  std::fprintf(stderr, "the web process of the %s window %s; reloading its page\n",
               static_cast<GtkShellWindow*>(self)->label_.c_str(), why);
  webkit_web_view_reload(view);
}

}  // namespace shell::gtk
