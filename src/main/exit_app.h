#pragma once
#include "common/result.h"
#include "shell/app_handle.h"

namespace kestu::commands {

// Asks the run loop to end with exit code 0; the process may end before the answer arrives.
Status exit_app(shell::AppHandle& app);

}  // namespace kestu::commands
