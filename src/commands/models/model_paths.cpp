/*
 * Finds the model file of one figure, either among the shipped resources or among the downloads.
 * Both lookups validate the id before it becomes part of a path, then let path_if_present tell a
 * missing file (null) from an error.
 */
#include "commands/models/model_paths.h"

#include <sys/stat.h>

#include <algorithm>

#include "commands/models/models_dir.h"
#include "commands/models/pet_id.h"
#include "common/utf8.h"

namespace kestu::commands {

namespace {

// Any stat failure reads as absent, a denied permission included, and the kind of entry is not
// checked.
std::optional<std::string> path_if_present(const std::filesystem::path& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return std::nullopt;
  return path_text(path);
}

}  // namespace

Result<std::optional<std::string>> get_bundled_model_path(shell::AppHandle& app,
                                                          const std::string& pet_id) {
  auto resources = app.resource_dir();
  if (!resources) return fail(resources.error());
  if (auto valid = validate_pet_id(pet_id); !valid) return fail(valid.error());
  // A well-formed id is not enough here: "zibbo-07" passes validate_pet_id but is not in the list,
  // so it is an error rather than null.
  if (std::ranges::find(kBundledModelIds, pet_id) == kBundledModelIds.end()) {
    return fail("Unknown bundled model");
  }
  return path_if_present(*resources / "models" / pet_id / "model.glb");
}

Result<std::optional<std::string>> get_local_model_path(shell::AppHandle& app,
                                                        const std::string& pet_id) {
  // Checked first, so a bad id fails before the models folder is created.
  if (auto valid = validate_pet_id(pet_id); !valid) return fail(valid.error());
  auto models = ensure_models_dir(app);
  if (!models) return fail(models.error());
  return path_if_present(*models / pet_id / "model.glb");
}

}  // namespace kestu::commands
