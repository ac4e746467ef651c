// The program's entry point: builds the compiled-in context on a thread with a large stack,
// builds the application on the GTK backend and runs its loop on the main thread until exit.
#include <pthread.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <optional>
#include <string>

#include "main/app_paths.h"
#include "main/config.h"
#include "main/dispatcher.h"
#include "main/embedded_assets.h"
#include "main/main_window.h"
#include "main/setup.h"
#include "shell/app.h"
#include "shell/gtk/gtk_backend.h"

namespace {

// The context holds large literal tables; it is built where the stack has room for them.
constexpr size_t kContextStackSize = 8 * 1024 * 1024;

struct ContextJob {
  std::optional<shell::AppContext> context;
  std::string error;
};

void* build_context(void* data) {
  auto* job = static_cast<ContextJob*>(data);
  try {
    job->context = kestu::config::make_app_context(kestu::embedded_web_assets());
  } catch (const std::exception& e) {
    job->error = e.what();
  }
  return nullptr;
}

// Builds the context on its own thread and waits for it at once.
shell::AppContext build_context_on_large_stack() {
  ContextJob job;
  pthread_attr_t attributes;
  pthread_t thread;
  const bool created = pthread_attr_init(&attributes) == 0 &&
                       pthread_attr_setstacksize(&attributes, kContextStackSize) == 0 &&
                       pthread_create(&thread, &attributes, build_context, &job) == 0;
  pthread_attr_destroy(&attributes);
  if (!created) {
    std::fputs("unable to create thread with 8MiB stack\n", stderr);
    std::exit(101);
  }
  pthread_join(thread, nullptr);
  if (!job.context) {
    std::fprintf(stderr, "error while building the generated context: %s\n", job.error.c_str());
    std::exit(101);
  }
  return std::move(*job.context);
}

// The only run event acted on: a new launch brings the control panel back.
void on_run_event(shell::App& app, shell::RunEvent event) {
  if (event == shell::RunEvent::reopen) (void)kestu::show_main_window(app);
}

}  // namespace

int main() {
  shell::GtkBackendOptions options;
  options.application_id = std::string(kestu::config::kIdentifier);
  options.application_name = std::string(kestu::config::kProductName);
  auto backend = shell::make_gtk_backend(std::move(options));

  shell::AppContext context = build_context_on_large_stack();

  std::unique_ptr<shell::App> app;
  try {
    shell::AppPaths paths;
    paths.app_data_dir = kestu::default_app_data_dir(kestu::config::kIdentifier);
    paths.resource_dir = kestu::default_resource_dir();
    app = std::make_unique<shell::App>(std::move(backend), std::move(context), std::move(paths));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "error while building the application: %s\n", e.what());
    return 101;
  }
  app->set_command_handler([](shell::Invocation& call) { return kestu::dispatch_command(call); });
  app->set_setup(kestu::instance_setup());
  app->set_run_event_handler(on_run_event);

  // run() returns once the loop has ended and every download has been cancelled and joined.
  const int code = app->run();
  std::fflush(nullptr);
  std::exit(code);
}
