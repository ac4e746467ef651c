/*
 * Sends the list-changed event through the app handle and turns a failed send into one logged
 * line.
 */
#include "commands/custom_figures/change_event.h"

#include <iostream>

namespace kestu::commands {

void emit_custom_figures_changed(shell::AppHandle& app) {
  auto emitted = app.emit(kCustomFiguresChangedEvent, nullptr);
  if (!emitted) {
    std::cerr << "Failed to emit " << kCustomFiguresChangedEvent << ": " << emitted.error() << '\n';
  }
}

}  // namespace kestu::commands
