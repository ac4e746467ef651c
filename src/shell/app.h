#pragma once
// The application on a backend: its windows by label, the run loop, exit, events to listening
// windows, channels, the invoke path of the pages and the app and asset schemes.
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>

#include "shell/app_context.h"
#include "shell/app_handle.h"
#include "shell/backend.h"
#include "shell/invocation.h"
#include "shell/task_threads.h"

namespace shell {

enum class RunEvent {
  reopen,  // the user launched or activated the application again
};

// How long an exit waits for the pages to write what they hold back.
inline constexpr std::chrono::milliseconds kExitFlushBound{2000};

class App final : public AppHandle {
 public:
  // Handles an application command; returns false for a name it does not know (the App then
  // answers "Command <name> not found").
  using CommandHandler = std::function<bool(Invocation& call)>;
  using SetupHandler = std::function<kestu::Status(App& app)>;
  using RunEventHandler = std::function<void(App& app, RunEvent event)>;

  // Constructed on the main thread, before the loop runs.
  App(std::unique_ptr<Backend> backend, AppContext context, AppPaths paths);
  ~App() override;
  App(const App&) = delete;
  App& operator=(const App&) = delete;

  void set_command_handler(CommandHandler handler) { command_handler_ = std::move(handler); }
  void set_setup(SetupHandler handler) { setup_ = std::move(handler); }
  void set_run_event_handler(RunEventHandler handler) { run_event_handler_ = std::move(handler); }

  // Runs the loop on this thread until exit; when it is ready, creates the configured windows
  // and runs setup (a failure of either ends the application with status 101 after writing
  // "Failed to setup app: <error>"). Once the loop has ended, the running tasks are stopped and
  // joined. Returns the exit code.
  int run();
  // What run() does when the loop is ready (for backends driven by a test).
  kestu::Status start();

  Backend& backend() { return *backend_; }
  const AppContext& context() const { return context_; }
  TaskThreads& tasks() { return tasks_; }

  // Entry points of the backend (public for tests).
  void handle_call(IncomingCall call);
  AssetResponse handle_asset(const AssetRequest& request);

  // Event listeners of the pages (shell commands "plugin:event|listen" / "unlisten").
  kestu::Result<uint32_t> listen(const std::string& window_label, const std::string& event,
                                 uint32_t channel_id);
  kestu::Status unlisten(const std::string& window_label, const std::string& event,
                         uint32_t listener_id);

  // AppHandle
  kestu::Result<std::filesystem::path> app_data_dir() const override { return paths_.app_data_dir; }
  kestu::Result<std::filesystem::path> resource_dir() const override { return paths_.resource_dir; }
  Window* window(std::string_view label) override { return backend_->window(label); }
  std::vector<std::string> window_labels() const override { return backend_->window_labels(); }
  kestu::Result<std::optional<Monitor>> primary_monitor() const override {
    return backend_->primary_monitor();
  }
  kestu::Result<std::vector<Monitor>> available_monitors() const override {
    return backend_->available_monitors();
  }
  kestu::Status emit(std::string_view event, const nlohmann::json& payload) override;
  kestu::Status send_to_channel(std::string_view window_label, uint32_t channel_id,
                                const nlohmann::json& message) override;
  void post_to_main(std::function<void()> task) override {
    backend_->post_to_main(std::move(task));
  }
  kestu::Status post_to_main_after(std::chrono::milliseconds delay,
                                   std::function<void()> task) override {
    backend_->post_to_main_after(delay, std::move(task));
    return {};
  }
  // Every way out (the quit item, exit_app, a termination signal) first lets the pages write
  // what they hold back, waiting for their answers at most kExitFlushBound, then ends the loop.
  // A second request while the pages are asked ends the loop at once.
  void exit(int code) override;
  kestu::Status reveal_item(const std::filesystem::path& path) override {
    return backend_->reveal_item(path);
  }
  kestu::Result<Window*> create_window(const WindowConfig& config) override;
  kestu::Status listen_window_events(std::string_view label, WindowEventListener listener) override;
  kestu::Status when_page_ready(std::string_view label, std::function<void()> task) override;
  kestu::Status set_tray(const TrayConfig& config,
                         std::function<void(const std::string&)> on_item) override;

  // The configuration a window was created from (nullptr for an unknown label).
  const WindowConfig* window_config(std::string_view label) const;

 private:
  struct Listener {
    std::string window_label;
    std::string event;
    uint32_t channel_id = 0;
  };

  void on_window_event(const std::string& label, const std::string& event);
  bool on_main_thread() const { return std::this_thread::get_id() == main_thread_; }

  std::unique_ptr<Backend> backend_;
  AppContext context_;
  AppPaths paths_;
  std::thread::id main_thread_;
  CommandHandler command_handler_;
  SetupHandler setup_;
  RunEventHandler run_event_handler_;
  std::map<uint32_t, Listener> listeners_;
  uint32_t next_listener_id_ = 1;
  std::map<std::string, WindowEventListener, std::less<>> window_listeners_;
  std::multimap<std::string, std::function<void()>, std::less<>> page_ready_tasks_;
  std::map<std::string, WindowConfig, std::less<>> window_configs_;
  struct ExitFlush {
    int code = 0;
    std::size_t waiting = 0;
    bool ended = false;
  };
  // Set by the first exit request; the pages' answers and the bound hold it weakly, so neither
  // reaches an App that has gone.
  std::shared_ptr<ExitFlush> exit_flush_;
  // Declared last: its threads end before the backend they post to goes away.
  TaskThreads tasks_;
};

}  // namespace shell
