/*
 * Connects the backend's callbacks to the application's state and handlers. Calls from pages enter
 * through handle_call(), which sends "plugin:" commands through the ACL to the shell commands and
 * the rest to the command handler. Events go the other way: emit() picks the matching entries of
 * listeners_ and send_to_channel() delivers each as a script run in the page. The maps have no
 * lock, so emit(), send_to_channel() and exit() repost themselves when called off the main thread.
 * Handlers must be set before run(), which calls the setup through start().
 */
#include "shell/app.h"

#include <cstdio>
#include <vector>

#include "shell/ipc.h"
#include "shell/shell_commands.h"
#include "shell/termination_signals.h"

namespace shell {

namespace {

// Event names the pages may listen to: letters, digits, "-", "/", ":" and "_".
bool valid_event_name(std::string_view event) {
  if (event.empty()) return false;
  for (const char c : event) {
    // The ranges are ASCII only, so a space, a dot or a byte of a non-ASCII letter refuses the
    // whole name: "figure:changed" passes, "figure.changed" does not.
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                    c == '-' || c == '/' || c == ':' || c == '_';
    if (!ok) return false;
  }
  return true;
}

}  // namespace

App::App(std::unique_ptr<Backend> backend, AppContext context, AppPaths paths)
    : backend_(std::move(backend)),
      context_(std::move(context)),
      paths_(std::move(paths)),
      main_thread_(std::this_thread::get_id()) {
  // These callbacks capture this, which stays valid because App can be neither copied nor moved
  // and owns the backend.
  backend_->set_call_handler([this](IncomingCall call) { handle_call(std::move(call)); });
  backend_->set_asset_handler(
      [this](const AssetRequest& request) { return handle_asset(request); });
  backend_->set_window_event_handler([this](const std::string& label, const std::string& event) {
    on_window_event(label, event);
  });
  backend_->set_reopen_handler([this] {
    // Looked up when the event arrives, so the handler may be set after construction; with none
    // set, the event is dropped.
    if (run_event_handler_) run_event_handler_(*this, RunEvent::reopen);
  });
  for (const auto& script : context_.init_scripts) backend_->add_init_script(script);
}

App::~App() {
  // Tasks still running end before the backend they post to.
  tasks_.stop_and_join();
}

int App::run() {
  int code = 0;
  {
    // The exit here is App::exit, so a termination signal also gives the pages their chance to
    // write. The inner block ends the signal handling before the tasks are joined.
    const TerminationSignals signals([this] { exit(0); });
    code = backend_->run([this] {
      if (auto started = start(); !started) {
        std::fprintf(stderr, "Failed to setup app: %s\n", started.error().c_str());
        std::fflush(stderr);
        // Goes straight to the backend: a failed start ends the loop without asking the pages to
        // flush.
        backend_->exit(101);
      }
    });
  }
  // Whatever ended the loop, no task outlives it: downloads are cancelled (their temporary
  // files removed) and their threads joined before the process goes on to exit.
  tasks_.stop_and_join();
  return code;
}

// Ends the loop once every page has answered or the time limit has passed. With two windows,
// waiting starts at 2, the first answer brings it to 1, and the second to 0, which calls finish.
void App::exit(int code) {
  if (!on_main_thread()) {
    backend_->post_to_main([this, code] { exit(code); });
    return;
  }
  // A flush is already under way, so this later request ends the loop at once, with its own code.
  if (exit_flush_) {
    backend_->exit(code);
    return;
  }
  exit_flush_ = std::make_shared<ExitFlush>();
  exit_flush_->code = code;
  const std::weak_ptr<ExitFlush> flush = exit_flush_;
  const auto finish = [this, flush] {
    const auto state = flush.lock();
    // The last answer and the timer can both get here; ended lets only the first of them stop the
    // loop.
    if (!state || state->ended) return;
    state->ended = true;
    backend_->exit(state->code);
  };
  const auto labels = backend_->window_labels();
  // Set to the full count before any page is asked, so an answer given inside flush_page cannot
  // reach zero early.
  exit_flush_->waiting = labels.size();
  for (const auto& label : labels) {
    backend_->flush_page(label, [flush, finish] {
      const auto state = flush.lock();
      if (state && state->waiting > 0 && --state->waiting == 0) finish();
    });
  }
  // Without windows no answer will ever come, so the exit finishes here.
  if (labels.empty()) finish();
  // If the flush has already finished, no timer is needed.
  if (!exit_flush_->ended) backend_->post_to_main_after(kExitFlushBound, finish);
}

// Windows come before setup because setup looks them up by label. The first window that fails
// stops the start, and setup is not run.
kestu::Status App::start() {
  for (const auto& config : context_.windows) {
    auto created = create_window(config);
    if (!created) return kestu::fail(created.error());
  }
  if (setup_) return setup_(*this);
  return {};
}

kestu::Result<Window*> App::create_window(const WindowConfig& config) {
  // Works on a copy, so that the icon and label script added here stay out of the stored
  // configuration.
  WindowConfig own = config;
  if (own.icon_rgba.empty()) {
    own.icon_rgba = context_.window_icon_rgba;
    own.icon_size = context_.window_icon_size;
  }
  // The page learns its window's label before any of its scripts run.
  own.init_scripts.insert(own.init_scripts.begin(), "window.__KESTU_WINDOW_LABEL__ = " +
                                                        nlohmann::json(config.label).dump() + ";");
  auto created = backend_->create_window(own);
  // Keeps the caller's configuration, replacing that of an earlier window with the same label;
  // creating a window from it again does not add the label script twice.
  if (created) window_configs_.insert_or_assign(config.label, config);
  return created;
}

const WindowConfig* App::window_config(std::string_view label) const {
  const auto found = window_configs_.find(label);
  return found == window_configs_.end() ? nullptr : &found->second;
}

kestu::Status App::listen_window_events(std::string_view label, WindowEventListener listener) {
  if (backend_->window(label) == nullptr) return kestu::fail("window not found");
  // One listener per label: a second call replaces the first.
  window_listeners_.insert_or_assign(std::string(label), std::move(listener));
  return {};
}

kestu::Status App::when_page_ready(std::string_view label, std::function<void()> task) {
  if (backend_->window(label) == nullptr) return kestu::fail("window not found");
  // A multimap, so several tasks may wait for the same label. They run once, at the next
  // "page-ready" event; one that has already passed is not replayed.
  page_ready_tasks_.emplace(std::string(label), std::move(task));
  return {};
}

kestu::Status App::set_tray(const TrayConfig& config,
                            std::function<void(const std::string&)> on_item) {
  return backend_->set_tray(config, std::move(on_item));
}

void App::on_window_event(const std::string& label, const std::string& event) {
  const auto listener = window_listeners_.find(label);
  // A listener takes over the decision entirely: the window closes by default only when none is
  // registered, which is how the control panel can hide instead.
  if (event == "close-requested") {
    if (listener != window_listeners_.end()) {
      const auto handler = listener->second;  // it may replace itself
      handler(event);
    } else if (Window* window = backend_->window(label)) {
      (void)window->close();
    }
    return;
  }
  if (event == "page-ready") {
    // Taken out first: a task may ask for another one.
    std::vector<std::function<void()>> tasks;
    const auto [first, last] = page_ready_tasks_.equal_range(label);
    for (auto it = first; it != last; ++it) tasks.push_back(std::move(it->second));
    // Erasing before the tasks run keeps a task added by one of them for the next event, instead
    // of losing it or running it in this round.
    page_ready_tasks_.erase(first, last);
    for (const auto& task : tasks) task();
  }
  if (listener != window_listeners_.end()) {
    const auto handler = listener->second;
    handler(event);
  }
  // Comes after the listener has been called, so it still sees "destroyed". Dropping the entries
  // keeps a later window with the same label from inheriting them; window_configs_ keeps its
  // entry.
  if (event == "destroyed") {
    window_listeners_.erase(label);
    page_ready_tasks_.erase(label);
    std::erase_if(listeners_,
                  [&](const auto& entry) { return entry.second.window_label == label; });
  }
}

void App::handle_call(IncomingCall call) {
  // Without a reply object there is nowhere to send a result, so the call is dropped.
  if (!call.reply) return;
  auto message = parse_invoke_message(call.message_json);
  if (!message) return call.reply->reject(message.error());

  if (message->cmd.starts_with(kPluginPrefix)) {
    // The permission check comes before the name is split and looked up, so an ungranted command
    // gets the refusal text whether or not it exists.
    auto grant = check_acl(context_.acl, message->cmd, call.window_label, call.origin);
    if (!grant) return call.reply->reject(grant.error());
    auto plugin = split_plugin_command(message->cmd);
    if (!plugin) return call.reply->reject(command_not_found(message->cmd));
    ShellCall shell_call;
    shell_call.window_label = call.window_label;
    shell_call.command = message->cmd;
    shell_call.plugin = std::move(plugin->plugin);
    shell_call.name = std::move(plugin->name);
    shell_call.args = std::move(message->args);
    shell_call.reply = std::shared_ptr<Reply>(std::move(call.reply));
    // Points into context_.acl, which lives as long as this App.
    shell_call.grant = *grant;
    return run_shell_command(*this, std::move(shell_call));
  }

  Invocation invocation;
  invocation.app = this;
  invocation.tasks = &tasks_;
  invocation.window_label = std::move(call.window_label);
  invocation.command = std::move(message->cmd);
  invocation.args = std::move(message->args);
  invocation.reply = std::move(call.reply);
  // A handler that returns false must leave invocation.reply in place, as the rejection below uses
  // it.
  if (!command_handler_ || !command_handler_(invocation)) {
    invocation.reply->reject(command_not_found(invocation.command));
  }
}

AssetResponse App::handle_asset(const AssetRequest& request) {
  if (request.scheme == kAppScheme) {
    return serve_app_asset(context_.assets, request.path, context_.content_security_policy);
  }
  if (request.scheme == kAssetScheme) {
    // A folder that is not set leaves its root at the default value.
    ScopeRoots roots;
    if (paths_.resource_dir) roots.resources = *paths_.resource_dir;
    if (paths_.app_data_dir) roots.app_data = *paths_.app_data_dir;
    return serve_scoped_file(context_.asset_scope, roots, request.path, request.range);
  }
  return plain_response(404, "Not Found");
}

kestu::Result<uint32_t> App::listen(const std::string& window_label, const std::string& event,
                                    uint32_t channel_id) {
  if (!valid_event_name(event)) {
    return kestu::fail(
        "Event name must include only alphanumeric characters, `-`, `/`, `:` and `_`.");
  }
  // Ids start at 1 and count up, so a late unlisten does not hit a newer listener.
  const uint32_t id = next_listener_id_++;
  listeners_.emplace(id, Listener{window_label, event, channel_id});
  return id;
}

kestu::Status App::unlisten(const std::string& window_label, const std::string& event,
                            uint32_t listener_id) {
  // The window and event must match as well as the id, so one window cannot remove another's
  // listener by guessing its number.
  const auto found = listeners_.find(listener_id);
  // Unlistening twice, or a listener already dropped with its window, is no error.
  if (found != listeners_.end() && found->second.window_label == window_label &&
      found->second.event == event) {
    listeners_.erase(found);
  }
  return {};
}

kestu::Status App::emit(std::string_view event, const nlohmann::json& payload) {
  if (!on_main_thread()) {
    // The closure owns copies of the name and payload, since the caller's may be gone when it
    // runs. Success here means only that the work was queued.
    post_to_main([this, event = std::string(event), payload] { (void)emit(event, payload); });
    return {};
  }
  // Copied first: a delivery may run page code that changes the listeners. A window that cannot
  // take the message (its page is gone) does not make the emit fail for the others.
  const auto listeners = listeners_;
  // Each listening entry gets its own message, because the id in it differs; a window that listens
  // twice receives the event twice.
  for (const auto& [id, listener] : listeners) {
    if (listener.event != event) continue;
    nlohmann::json message = {{"event", listener.event}, {"id", id}, {"payload", payload}};
    (void)send_to_channel(listener.window_label, listener.channel_id, message);
  }
  return {};
}

kestu::Status App::send_to_channel(std::string_view window_label, uint32_t channel_id,
                                   const nlohmann::json& message) {
  if (!on_main_thread()) {
    post_to_main([this, label = std::string(window_label), channel_id, message] {
      (void)send_to_channel(label, channel_id, message);
    });
    // The outcome on the main thread is not reported back to this caller.
    return {};
  }
  // For channel 7 the call is deliver(7, {...}). The leading check makes the script do nothing in
  // a page without the bridge object, and the replace handler substitutes invalid UTF-8 where dump
  // would otherwise throw.
  const std::string script =
      "window.__KESTU_IPC__ && window.__KESTU_IPC__.deliver(" + std::to_string(channel_id) + ", " +
      message.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + ");";
  return backend_->evaluate_script(window_label, script);
}

}  // namespace shell
