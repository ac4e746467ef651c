#pragma once
// Checks of the ids that name folders of the custom-figure store. Both run before any path is
// formed from the id, so an id that passes can only name a folder directly below its parent.
#include <string_view>

#include "common/result.h"

namespace kestu::commands {

inline constexpr std::string_view kCustomFigureIdPrefix = "user-";

// "user-" (case-sensitive) followed by a UUID in one of its four text forms.
Status validate_custom_figure_id(std::string_view id);

// A UUID in one of its four text forms, nothing before or after it.
Status validate_operation_id(std::string_view id);

// Fresh ids as the system makes them: a version-4 UUID in lower-case hyphenated form, the
// figure id with "user-" before it.
Result<std::string> new_operation_id();
Result<std::string> new_custom_figure_id();

}  // namespace kestu::commands
