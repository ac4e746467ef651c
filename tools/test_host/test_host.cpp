// The application on the headless backend, driven over standard input and output so that page
// tests reach the real commands. One JSON message per line:
//   in:  {"id", "window", "cmd", "args"}        a call from the page of that window
//   out: {"id", "ok": <answer JSON text>} | {"id", "err": <error text>}
//        {"window", "script": <js>}             a channel or event delivery for that page
// Commands named "host:<what>" script the surroundings instead of reaching the App:
//   host:set_monitors {monitors: [<monitor as the pages see it>], primary: <index>}
//   host:queue_open_answer {paths: [..] | null}, host:queue_save_answer {path: ".." | null},
//   host:queue_message_answer {accepted: bool}
//   host:window {label} -> the window's state; host:opened_urls -> the addresses opened
//   host:emit {event, payload} -> the App emits the event
// Options (or the environment variables in brackets):
//   --app-data-dir <dir> [KESTU_TEST_APP_DATA_DIR]   default: the application's own, which
//                                                    follows XDG_DATA_HOME
//   --resource-dir <dir> [KESTU_TEST_RESOURCE_DIR]   default: "resources" beside the executable
//   --download-resolve <host:port:address> --download-ca <PEM file>
//                                                    model downloads reach a test server: the
//                                                    official host's name resolves to it and its
//                                                    authority is trusted
// Standard input ending, or exit_app, ends the host.
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <mutex>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

#include "commands/models/model_download.h"
#include "common/file_io.h"
#include "main/app_paths.h"
#include "main/config.h"
#include "main/headless_app.h"
#include "shell/geometry_json.h"

namespace {

using nlohmann::json;

std::mutex output_mutex;

void write_line(const json& message) {
  const std::string text = message.dump(-1, ' ', false, json::error_handler_t::replace);
  std::lock_guard lock(output_mutex);
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

shell::PhysicalPosition position_from(const json& value) {
  return {value.value("x", 0), value.value("y", 0)};
}

shell::PhysicalSize size_from(const json& value) {
  return {value.value("width", 0u), value.value("height", 0u)};
}

shell::Monitor monitor_from(const json& value) {
  shell::Monitor monitor;
  if (value.contains("name") && value["name"].is_string()) monitor.name = value["name"];
  monitor.position = position_from(value.value("position", json::object()));
  monitor.size = size_from(value.value("size", json::object()));
  monitor.scale_factor = value.value("scaleFactor", 1.0);
  const json work_area = value.value("workArea", json::object());
  monitor.work_area_position = position_from(work_area.value("position", json::object()));
  monitor.work_area_size = size_from(work_area.value("size", json::object()));
  return monitor;
}

kestu::Result<json> host_command(kestu::HeadlessApp& host, const std::string& name,
                                 const json& args) {
  auto& backend = host.backend();
  if (name == "host:set_monitors") {
    std::vector<shell::Monitor> monitors;
    for (const auto& m : args.value("monitors", json::array())) monitors.push_back(monitor_from(m));
    backend.set_monitors(std::move(monitors), args.value("primary", 0u));
    return json(nullptr);
  }
  if (name == "host:queue_open_answer") {
    const json paths = args.value("paths", json());
    backend.queue_open_answer(
        paths.is_array() ? std::optional(paths.get<std::vector<std::string>>()) : std::nullopt);
    return json(nullptr);
  }
  if (name == "host:queue_save_answer") {
    const json path = args.value("path", json());
    backend.queue_save_answer(path.is_string() ? std::optional(path.get<std::string>())
                                               : std::nullopt);
    return json(nullptr);
  }
  if (name == "host:queue_message_answer") {
    backend.queue_message_answer(args.value("accepted", false));
    return json(nullptr);
  }
  if (name == "host:window") {
    auto* window = backend.headless_window(args.value("label", std::string()));
    if (window == nullptr) return json(nullptr);
    const auto& state = window->state();
    return json{{"visible", state.visible},
                {"minimized", state.minimized},
                {"maximized", state.maximized},
                {"focused", state.focused},
                {"alwaysOnTop", state.always_on_top},
                {"position", {{"x", state.position.x}, {"y", state.position.y}}},
                {"size", {{"width", state.size.width}, {"height", state.size.height}}},
                {"drags", state.drags}};
  }
  if (name == "host:opened_urls") return json(backend.opened_urls());
  if (name == "host:emit") {
    auto emitted =
        host.app().emit(args.value("event", std::string()), args.value("payload", json()));
    if (!emitted) return kestu::fail(emitted.error());
    return json(nullptr);
  }
  return kestu::fail("unknown host command " + name);
}

void handle_line(kestu::HeadlessApp& host, const std::string& line) {
  json message = json::parse(line, nullptr, false);
  if (message.is_discarded() || !message.is_object()) {
    write_line({{"id", nullptr}, {"err", "unreadable line: " + line}});
    return;
  }
  const json id = message.value("id", json());
  const std::string window = message.value("window", std::string("main"));
  const json cmd = message.value("cmd", json());
  const json args = message.value("args", json::object());
  if (cmd.is_string() && cmd.get<std::string>().starts_with("host:")) {
    auto result = host_command(host, cmd.get<std::string>(), args);
    if (result) {
      write_line({{"id", id}, {"ok", result->dump()}});
    } else {
      write_line({{"id", id}, {"err", result.error()}});
    }
    return;
  }
  // The page's own message, exactly as a web view would hand it over.
  json page_message = json::object();
  if (message.contains("cmd")) page_message["cmd"] = cmd;
  if (message.contains("args")) page_message["args"] = args;
  host.backend().invoke(window, page_message.dump(), "kestu://localhost",
                        [id](const shell::headless::CallAnswer& answer) {
                          if (answer.ok) {
                            write_line({{"id", id}, {"ok", *answer.ok}});
                          } else {
                            write_line({{"id", id}, {"err", answer.err.value_or("")}});
                          }
                        });
}

// The option's value, else the environment variable's (when one is named), else "".
std::string option(int argc, char** argv, const std::string& name, const char* variable = nullptr) {
  for (int i = 1; i + 1 < argc; ++i) {
    if (argv[i] == name) return argv[i + 1];
  }
  const char* value = variable != nullptr ? std::getenv(variable) : nullptr;
  return value != nullptr ? value : "";
}

}  // namespace

int main(int argc, char** argv) {
  std::filesystem::path app_data = option(argc, argv, "--app-data-dir", "KESTU_TEST_APP_DATA_DIR");
  if (app_data.empty()) {
    auto resolved = kestu::default_app_data_dir(kestu::config::kIdentifier);
    if (!resolved) {
      std::fprintf(stderr, "kestu-test-host: %s\n", resolved.error().c_str());
      return 2;
    }
    app_data = *resolved;
  }
  std::filesystem::path resources = option(argc, argv, "--resource-dir", "KESTU_TEST_RESOURCE_DIR");
  if (resources.empty()) resources = kestu::default_resource_dir().value_or("resources");

  const std::string resolve = option(argc, argv, "--download-resolve");
  const std::string ca_file = option(argc, argv, "--download-ca");
  if (!resolve.empty() || !ca_file.empty()) {
    kestu::commands::DownloadTestHooks hooks;
    if (!resolve.empty()) hooks.resolve = {resolve};
    if (!ca_file.empty()) {
      auto pem = kestu::read_file(ca_file);
      if (!pem) {
        std::fprintf(stderr, "kestu-test-host: %s\n", pem.error().c_str());
        return 2;
      }
      hooks.trusted_ca_pem = std::move(*pem);
    }
    kestu::commands::use_download_test_hooks(std::move(hooks));
  }

  kestu::HeadlessApp host({.app_data_dir = app_data, .resource_dir = resources, .start = false});
  host.backend().set_script_observer([](const std::string& window, const std::string& script) {
    write_line({{"window", window}, {"script", script}});
  });

  // Lines are read on their own thread and handled on the main thread, in order.
  std::thread([&host] {
    std::string line;
    while (std::getline(std::cin, line)) {
      if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
      host.backend().post_to_main([&host, line] { handle_line(host, line); });
    }
    host.backend().post_to_main([&host] { host.app().exit(0); });
  }).detach();

  return host.app().run();
}
