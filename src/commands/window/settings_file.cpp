#include "commands/window/settings_file.h"

#include <sys/stat.h>

#include "common/file_io.h"
#include "common/json_text.h"
#include "common/utf8.h"
#include "shell/app_data_dir.h"

namespace kestu::commands {

Status save_app_settings(shell::AppHandle& app, const nlohmann::json& settings) {
  auto dir = shell::ensure_app_data_dir(app);
  if (!dir) return fail(dir.error());
  // Through a temporary file and a rename, so a crash mid-write never leaves half a file
  // for the other window's next poll.
  return write_file_atomic(*dir / kSettingsFileName, to_compact_json(settings));
}

Result<nlohmann::json> load_app_settings(shell::AppHandle& app) {
  auto dir = shell::ensure_app_data_dir(app);
  if (!dir) return fail(dir.error());
  const auto path = *dir / kSettingsFileName;
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return nlohmann::json(nullptr);
  auto text = read_file(path);
  if (!text) return fail(text.error());
  if (!is_valid_utf8(*text)) return fail(std::string(kInvalidUtf8Text));
  auto value = parse_json(*text);
  if (!value) return fail("Invalid settings file: " + value.error());
  return std::move(*value);
}

}  // namespace kestu::commands
