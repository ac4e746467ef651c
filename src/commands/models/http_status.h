#pragma once
#include <string>

namespace kestu::commands {

// "404 Not Found": the code, one space and the standard reason phrase, or
// "<unknown status code>" for a code without one.
std::string http_status_text(long code);

}  // namespace kestu::commands
