/*
 * Requests the exit through the handle and reports success immediately.
 */
#include "main/exit_app.h"

namespace kestu::commands {

Status exit_app(shell::AppHandle& app) {
  app.exit(0);
  return {};
}

}  // namespace kestu::commands
