#pragma once
// The display window's saved place: "window_position.json" in the app data directory, holding
// the outer top-left corner in physical pixels as {"x":<int>,"y":<int>}.
#include <cstdint>
#include <optional>
#include <string_view>

#include <nlohmann/json.hpp>

#include "common/result.h"
#include "shell/app_handle.h"

namespace kestu::commands {

inline constexpr const char* kWindowPositionFileName = "window_position.json";

struct WindowPosition {
  int32_t x = 0;
  int32_t y = 0;
  bool operator==(const WindowPosition&) const = default;
};

// Reads the text of a position file: "x" and "y" count when they are integers that fit in 64
// signed bits (anything else counts as 0) and are then cut to their low 32 bits; a value that
// is not an object gives (0, 0). Text that is not JSON is an error.
Result<WindowPosition> parse_window_position(std::string_view text);

// The saved position; nullopt when there is no file.
Result<std::optional<WindowPosition>> read_window_position_file(shell::AppHandle& app);

// Replaces the file with the compact form {"x":1040,"y":-12} (no final newline).
Status write_window_position_file(shell::AppHandle& app, WindowPosition position);

Status save_window_position(shell::AppHandle& app, int32_t x, int32_t y);

// [x, y], or null when no position is saved.
Result<nlohmann::json> load_window_position(shell::AppHandle& app);

}  // namespace kestu::commands
