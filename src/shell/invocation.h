#pragma once
// One call of an application command from a page, as the dispatcher receives it.
#include <cstdint>
#include <memory>
#include <stop_token>
#include <string>

#include <nlohmann/json.hpp>

#include "shell/app_handle.h"
#include "shell/backend.h"

namespace shell {

class TaskThreads;

struct Invocation {
  AppHandle* app = nullptr;
  // Where calls that must not block the main loop run (see TaskThreads).
  TaskThreads* tasks = nullptr;
  // Signalled when a call running as a task should give up: the application is ending.
  std::stop_token stop;
  std::string window_label;
  std::string command;
  // The camelCase arguments object; any other value has no keys.
  nlohmann::json args;
  // The page sent a raw byte payload in place of an arguments object.
  bool bytes_payload = false;
  std::unique_ptr<Reply> reply;
};

}  // namespace shell
