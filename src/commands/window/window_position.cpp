/*
 * Keeps the display window's position in a small JSON file and reads it back leniently. Reading
 * goes from the file through a UTF-8 check to parse_window_position, which takes each member
 * through coordinate. A missing file is an ordinary empty result, while unreadable or malformed
 * text is an error, so callers have three outcomes to tell apart.
 */
#include "commands/window/window_position.h"

#include <sys/stat.h>

#include <limits>
#include <string>

#include "common/file_io.h"
#include "common/json_text.h"
#include "common/utf8.h"
#include "shell/app_data_dir.h"

namespace kestu::commands {

namespace {

int32_t coordinate(const nlohmann::json& object, const char* key) {
  const auto member = object.find(key);
  if (member == object.end()) return 0;
  int64_t value = 0;
  // Unsigned is tested first because nlohmann's is_number_integer is also true for unsigned
  // values, and those above the signed 64-bit maximum must count as 0. As an example of the later
  // cut to 32 bits, 4294967297 becomes 1 and 2147483648 becomes -2147483648.
  if (member->is_number_unsigned()) {
    const auto unsigned_value = member->get<uint64_t>();
    if (unsigned_value > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) return 0;
    value = static_cast<int64_t>(unsigned_value);
  } else if (member->is_number_integer()) {
    value = member->get<int64_t>();
  } else {
    return 0;  // a fraction, a text, null, ...
  }
  // Keep the low 32 bits, as a two's-complement cast does.
  return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(value)));
}

}  // namespace

Result<WindowPosition> parse_window_position(std::string_view text) {
  auto value = parse_json(text);
  if (!value) return fail("Invalid position file: " + value.error());
  if (!value->is_object()) return WindowPosition{};
  return WindowPosition{coordinate(*value, "x"), coordinate(*value, "y")};
}

Result<std::optional<WindowPosition>> read_window_position_file(shell::AppHandle& app) {
  auto dir = shell::ensure_app_data_dir(app);
  if (!dir) return fail(dir.error());
  const auto path = *dir / kWindowPositionFileName;
  struct stat info {};
  // Any stat failure, not just a missing file, counts as no saved position.
  if (::stat(path.c_str(), &info) != 0) return std::optional<WindowPosition>{};
  auto text = read_file(path);
  if (!text) return fail(text.error());
  if (!is_valid_utf8(*text)) return fail(std::string(kInvalidUtf8Text));
  auto position = parse_window_position(*text);
  if (!position) return fail(position.error());
  return std::optional<WindowPosition>{*position};
}

Status write_window_position_file(shell::AppHandle& app, WindowPosition position) {
  auto dir = shell::ensure_app_data_dir(app);
  if (!dir) return fail(dir.error());
  // Both members are plain integers, so nothing needs escaping and the text can be joined by hand.
  const std::string text =
      "{\"x\":" + std::to_string(position.x) + ",\"y\":" + std::to_string(position.y) + "}";
  // Through a temporary file and a rename: a crash mid-write never leaves a damaged file.
  return write_file_atomic(*dir / kWindowPositionFileName, text);
}

Status save_window_position(shell::AppHandle& app, int32_t x, int32_t y) {
  return write_window_position_file(app, WindowPosition{x, y});
}

Result<nlohmann::json> load_window_position(shell::AppHandle& app) {
  auto position = read_window_position_file(app);
  if (!position) return fail(position.error());
  // The outer result carries errors and the inner optional carries absence, hence the two separate
  // tests.
  if (!*position) return nlohmann::json(nullptr);
  return nlohmann::json::array({(*position)->x, (*position)->y});
}

}  // namespace kestu::commands
