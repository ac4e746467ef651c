#pragma once
// Whether the application starts with the display window in front (display mode) or with the
// control panel (desktop mode), from KESTU_START_MODE.
#include <optional>
#include <string_view>

namespace kestu {

enum class StartMode { desktop, pet };

inline constexpr const char* kStartModeVariable = "KESTU_START_MODE";

// "pet" after full Unicode lower-casing, nothing trimmed, means display mode; anything else,
// no value and text that is not UTF-8 mean desktop mode.
StartMode start_mode_from(std::optional<std::string_view> value);

// Reads the variable once.
StartMode read_start_mode();

}  // namespace kestu
