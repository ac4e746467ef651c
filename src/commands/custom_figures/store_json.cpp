/*
 * Turns a JSON value into indented text and replaces the target file with it by way of a temporary
 * file.
 */
#include "commands/custom_figures/store_json.h"

#include "common/file_io.h"

namespace kestu::commands {

std::filesystem::path store_json_temporary_path(const std::filesystem::path& path) {
  auto temporary = path;
  // Staying in the target's folder keeps the later rename within one file system.
  temporary.replace_extension("json.tmp");
  return temporary;
}

std::string store_json_text(const nlohmann::ordered_json& value) {
  return value.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

Status write_store_json(const std::filesystem::path& path, const nlohmann::ordered_json& value) {
  return write_file_atomic(path, store_json_text(value), store_json_temporary_path(path));
}

}  // namespace kestu::commands
