/*
 * Hosts a desktop shell's windows, tray item, dialogs and main-loop tasks in one GtkApplication
 * behind the Backend interface. Handlers and init scripts are stored as they arrive, and
 * create_window wires them into each new window. run() enters the GLib loop: the first activation
 * calls the ready callback, later ones the reopen handler. Page calls and window events come back
 * through hooks that read the stored handlers when they fire. exit() records a code and stops the
 * loop, after which run() drops the tray and the windows.
 */
#include "shell/gtk/gtk_backend.h"

#include <gtk/gtk.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "common/file_io.h"
#include "shell/gtk/dialogs.h"
#include "shell/gtk/gtk_window.h"
#include "shell/gtk/launcher.h"
#include "shell/gtk/main_thread.h"
#include "shell/gtk/monitors.h"
#include "shell/gtk/tray.h"
#include "shell/gtk/web_context.h"

namespace shell {

namespace {

using gtk::GtkShellWindow;

// Test starts only (smoke runs, desktop suite): when set, names a script file that every page
// also gets at document start, and the pages' console output goes to standard output.
constexpr const char* kTestScriptVariable = "KESTU_TEST_INIT_SCRIPT";

// A chosen path wins untouched; otherwise the parts are joined, so base /run/user/1000, id app and
// leaf webview give /run/user/1000/app/webview, and a null leaf stops at /run/user/1000/app.
std::filesystem::path or_default(const std::filesystem::path& chosen, const char* base,
                                 const std::string& id, const char* leaf) {
  if (!chosen.empty()) return chosen;
  std::filesystem::path path = std::filesystem::path(base) / id;
  if (leaf != nullptr) path /= leaf;
  return path;
}

class GtkBackend final : public Backend {
 public:
  explicit GtkBackend(GtkBackendOptions options) : options_(std::move(options)) {
    gtk::mark_main_thread();
    // The defaults are written back into options_, so ensure_web and set_tray can read the paths
    // without checking for empty ones.
    options_.web_data_dir = or_default(options_.web_data_dir, g_get_user_data_dir(),
                                       options_.application_id, "webview");
    options_.web_cache_dir = or_default(options_.web_cache_dir, g_get_user_cache_dir(),
                                        options_.application_id, "webview");
    options_.runtime_dir = or_default(options_.runtime_dir, g_get_user_runtime_dir(),
                                      options_.application_id, nullptr);
    if (const char* path = std::getenv(kTestScriptVariable); path != nullptr && *path != '\0') {
      auto script = kestu::read_file(path);
      if (script) {
        test_script_ = std::move(*script);
      } else {
        // An unreadable script is reported but does not stop the start; test_script_ stays empty,
        // which the rest of the class takes as no test script.
        std::fprintf(stderr, "%s: %s\n", kTestScriptVariable, script.error().c_str());
      }
    }
    if (!options_.application_name.empty()) {
      g_set_application_name(options_.application_name.c_str());
    }
    // The id must be a valid GApplication id: it is also the name by which a second launch finds
    // the running instance.
    application_ =
        gtk_application_new(options_.application_id.c_str(), G_APPLICATION_DEFAULT_FLAGS);
    g_signal_connect(application_, "startup", G_CALLBACK(on_startup), this);
    g_signal_connect(application_, "activate", G_CALLBACK(on_activate), this);
  }

  ~GtkBackend() override {
    // Windows go before the web context because they keep its context, settings and policies as
    // plain pointers, from which a deferred view may still be made.
    tray_.reset();
    windows_.clear();
    graveyard_.clear();
    web_.reset();
    g_signal_handlers_disconnect_by_data(application_, this);
    g_object_unref(application_);
  }

  void set_call_handler(CallHandler handler) override { call_handler_ = std::move(handler); }
  void set_window_event_handler(WindowEventHandler handler) override {
    event_handler_ = std::move(handler);
  }
  void set_reopen_handler(ReopenHandler handler) override { reopen_handler_ = std::move(handler); }
  void set_asset_handler(AssetHandler handler) override {
    asset_handler_ = std::move(handler);
    // Before the first window there is no context to tell; ensure_web then hands over the stored
    // handler.
    if (web_) web_->set_asset_handler(asset_handler_);
  }
  // Each window takes the list as it stands at its creation, so a script added later reaches only
  // windows created after it.
  void add_init_script(std::string script) override { init_scripts_.push_back(std::move(script)); }

  Result<Window*> create_window(const WindowConfig& config) override {
    if (!gtk_init_check(nullptr, nullptr)) return kestu::fail("cannot open the display");
    if (window(config.label) != nullptr) {
      return kestu::fail("a window with the label `" + config.label + "` already exists");
    }
    ensure_web();
    std::vector<std::string> scripts = init_scripts_;
    scripts.insert(scripts.end(), config.init_scripts.begin(), config.init_scripts.end());
    if (!test_script_.empty()) scripts.push_back(test_script_);
    gtk::WebViewShared shared;
    shared.context = web_->context();
    shared.settings = web_->settings();
    shared.policies = web_->policies();
    // A window made before the application is registered starts without one; on_startup attaches
    // it.
    shared.application =
        g_application_get_is_registered(G_APPLICATION(application_)) ? application_ : nullptr;
    // The window appends its url_path directly to this origin, so a path that is not empty has to
    // start with a slash to pass the window's navigation check.
    shared.app_origin = std::string(gtk::kAppScheme) + "://" + gtk::kSchemeHost;
    // Lent for the constructor call only: the window turns the scripts into WebKit user scripts
    // there and does not keep this pointer to a local.
    shared.init_scripts = &scripts;
    gtk::WindowHooks hooks;
    hooks.on_call = [this](IncomingCall call) {
      if (call_handler_) {
        call_handler_(std::move(call));
      } else {
        // Without a rejection the page would wait for an answer that nobody is going to give.
        call.reply->reject("no command handler is installed");
      }
    };
    hooks.on_event = [this](const std::string& label, const std::string& event) {
      // Burying comes first, so the event handler already finds the label free and may create a
      // new window under it.
      if (event == "destroyed") bury(label);
      if (event_handler_) event_handler_(label, event);
    };
    windows_.push_back(std::make_unique<GtkShellWindow>(config, shared, std::move(hooks)));
    // The pointer survives growth of the vector and burial, as the object itself never moves.
    // Windows still open are freed when run() ends, buried ones in the destructor.
    return windows_.back().get();
  }

  Window* window(std::string_view label) override { return find(label); }

  std::vector<std::string> window_labels() const override {
    std::vector<std::string> labels;
    for (const auto& window : windows_) {
      if (window->alive()) labels.push_back(window->label());
    }
    return labels;
  }

  Status evaluate_script(std::string_view label, const std::string& script) override {
    GtkShellWindow* target = find(label);
    if (target == nullptr) return kestu::fail("window not found");
    return target->evaluate_script(script);
  }

  void flush_page(std::string_view label, std::function<void()> done) override {
    GtkShellWindow* target = find(label);
    // With no such window there is nothing to flush, but done still runs, at once, so a caller
    // waiting on it is not left hanging.
    if (target == nullptr) return done();
    target->flush_page(std::move(done));
  }

  Result<std::optional<Monitor>> primary_monitor() const override { return gtk::primary_monitor(); }
  Result<std::vector<Monitor>> available_monitors() const override { return gtk::all_monitors(); }

  Result<PhysicalPosition> cursor_position() const override {
    GdkDisplay* display = gdk_display_get_default();
    if (display == nullptr) return kestu::fail("no display is open");
    GdkDevice* pointer = gdk_seat_get_pointer(gdk_display_get_default_seat(display));
    int x = 0;
    int y = 0;
    gdk_device_get_position(pointer, nullptr, &x, &y);
    GdkMonitor* monitor = gdk_display_get_monitor_at_point(display, x, y);
    // GDK reports logical pixels. On a monitor of scale 2 the point (400, 300) becomes (800, 600);
    // with no monitor found the scale counts as 1.
    const int scale = monitor != nullptr ? gdk_monitor_get_scale_factor(monitor) : 1;
    return PhysicalPosition{x * scale, y * scale};
  }

  Status set_tray(const TrayConfig& config, TrayHandler on_item) override {
    auto tray = gtk::Tray::create(options_.application_id, options_.runtime_dir, config,
                                  std::move(on_item));
    if (!tray) return kestu::fail(tray.error());
    // The old tray is replaced only once the new one exists, so a failed create leaves the current
    // item in place.
    tray_ = std::move(*tray);
    return {};
  }

  void open_file_dialog(
      const std::string& parent_label, const FileDialogOptions& options,
      std::function<void(std::optional<std::vector<std::string>>)> done) override {
    gtk::show_open_dialog(dialog_parent(parent_label), options, std::move(done));
  }
  void save_file_dialog(const std::string& parent_label, const FileDialogOptions& options,
                        std::function<void(std::optional<std::string>)> done) override {
    gtk::show_save_dialog(dialog_parent(parent_label), options, std::move(done));
  }
  void message_dialog(const std::string& parent_label, const MessageDialogOptions& options,
                      std::function<void(bool accepted)> done) override {
    gtk::show_message_dialog(dialog_parent(parent_label), options, std::move(done));
  }

  Status open_url(const std::string& url) override { return gtk::open_url(url); }
  Status reveal_item(const std::filesystem::path& path) override { return gtk::reveal_item(path); }

  void post_to_main(std::function<void()> task) override { gtk::queue_on_main(std::move(task)); }
  void post_to_main_after(std::chrono::milliseconds delay, std::function<void()> task) override {
    gtk::queue_on_main_after(delay, std::move(task));
  }

  int run(std::function<void()> ready) override {
    // An exit asked for before the loop ran ends the run here with its code, and ready is not
    // called.
    if (exit_requested_) return exit_code_;
    if (!gtk_init_check(nullptr, nullptr)) {
      std::fprintf(stderr, "cannot open the display (is DISPLAY set?)\n");
      return 101;
    }
    ready_ = std::move(ready);
    running_ = true;
    // Our own arguments are not the application's business: GApplication sees none.
    char program[] = "vellicor";
    char* argv[] = {program, nullptr};
    const int status = g_application_run(G_APPLICATION(application_), 1, argv);
    running_ = false;
    // The pages have had their flush (App::exit); nothing they do from here reaches the
    // application, so their processes end with it rather than after it.
    for (const auto& window : windows_) window->end_web_process();
    tray_.reset();
    // The window destructor disconnects its signals before destroying the widget, so no
    // "destroyed" event fires here and bury cannot change the vector while it is being cleared.
    windows_.clear();
    // g_application_quit carries no code, so after exit(3) the 3 comes from exit_code_. A process
    // whose startup never ran, such as a second launch, returns GLib's own status.
    return primary_ ? exit_code_ : status;
  }

  void exit(int code) override {
    // The fields are changed on the main thread, where run() and the signal callbacks read them.
    gtk::run_on_main([this, code] {
      exit_code_ = code;
      exit_requested_ = true;
      if (running_) g_application_quit(G_APPLICATION(application_));
    });
  }

 private:
  // GLib emits startup only in the primary instance and before its first activation, which is what
  // lets run() tell the two kinds of launch apart.
  static void on_startup(GApplication* application, gpointer data) {
    auto* self = static_cast<GtkBackend*>(data);
    self->primary_ = true;
    // The application lives on with every window hidden (the tray brings them back).
    g_application_hold(application);
    for (const auto& window : self->windows_) {
      if (window->alive()) {
        gtk_window_set_application(window->gtk_window(), GTK_APPLICATION(application));
      }
    }
  }

  static void on_activate(GApplication* application, gpointer data) {
    auto* self = static_cast<GtkBackend*>(data);
    if (!self->started_) {
      // Set before ready runs, so an activation that arrives while ready spins a nested loop
      // counts as a re-open and does not call ready twice.
      self->started_ = true;
      if (self->ready_) self->ready_();
      // ready may itself have asked to exit; the hold taken at startup would otherwise keep the
      // loop going.
      if (self->exit_requested_) g_application_quit(application);
      return;
    }
    // Any later activation is a second launch of the program: this platform's re-open.
    if (self->reopen_handler_) self->reopen_handler_();
  }

  // Made with the first window, so a launch that opens none creates no web context.
  void ensure_web() {
    if (web_) return;
    web_ = std::make_unique<gtk::WebContext>(options_.web_data_dir, options_.web_cache_dir,
                                             !test_script_.empty());
    web_->set_asset_handler(asset_handler_);
  }

  GtkShellWindow* find(std::string_view label) const {
    for (const auto& window : windows_) {
      if (window->alive() && window->label() == label) return window.get();
    }
    return nullptr;
  }

  // A destroyed window's object outlives its widgets: the App may still hold a pointer to it,
  // and every call on it then answers that the window has been closed.
  void bury(const std::string& label) {
    for (auto it = windows_.begin(); it != windows_.end(); ++it) {
      if ((*it)->label() == label && !(*it)->alive()) {
        // The window is still inside its own destroy callback, and label refers to its member, so
        // it has to be moved aside and not deleted. The erase then removes an empty slot and
        // invalidates the iterator, hence the return.
        graveyard_.push_back(std::move(*it));
        windows_.erase(it);
        return;
      }
    }
  }

  // An unknown, destroyed or hidden window yields null, and the dialog opens without a parent.
  GtkWindow* dialog_parent(const std::string& label) const {
    GtkShellWindow* parent = find(label);
    if (parent == nullptr || !gtk_widget_get_visible(GTK_WIDGET(parent->gtk_window()))) {
      return nullptr;
    }
    return parent->gtk_window();
  }

  GtkBackendOptions options_;
  GtkApplication* application_ = nullptr;
  std::unique_ptr<gtk::WebContext> web_;
  std::unique_ptr<gtk::Tray> tray_;
  std::vector<std::unique_ptr<GtkShellWindow>> windows_;
  // Grows by one with each window destroyed while the backend lives and is emptied only by the
  // destructor.
  std::vector<std::unique_ptr<GtkShellWindow>> graveyard_;
  std::vector<std::string> init_scripts_;
  std::string test_script_;
  CallHandler call_handler_;
  WindowEventHandler event_handler_;
  ReopenHandler reopen_handler_;
  AssetHandler asset_handler_;
  std::function<void()> ready_;
  bool started_ = false;
  bool primary_ = false;
  bool running_ = false;
  // Never reset: once an exit has been requested, a further run() returns at once.
  bool exit_requested_ = false;
  int exit_code_ = 0;
};

}  // namespace

std::unique_ptr<Backend> make_gtk_backend(GtkBackendOptions options) {
  return std::make_unique<GtkBackend>(std::move(options));
}

}  // namespace shell
