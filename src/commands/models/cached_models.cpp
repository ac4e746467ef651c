/*
 * Turns the folders below the models folder into a JSON array of downloaded models. A folder
 * counts once it holds an entry "model.glb"; its name becomes the id, and "version.txt" beside it
 * supplies the version. Nothing is kept between calls, so the answer shows the disk as it was
 * during the listing.
 */
#include "commands/models/cached_models.h"

#include <sys/stat.h>

#include <system_error>

#include "commands/models/models_dir.h"
#include "commands/models/small_file.h"
#include "common/utf8.h"

namespace kestu::commands {

namespace {

// A version is a short label; a file far larger is no version file.
constexpr size_t kMaxVersionBytes = 64 * 1024;

// A missing, oversized, ill-formed or blank file ends as nullopt, so a damaged label costs the
// version but not the model's entry in the list.
std::optional<std::string> read_version(const std::filesystem::path& path) {
  auto text = read_small_file(path, kMaxVersionBytes);
  if (!text || !is_valid_utf8(*text)) return std::nullopt;
  const auto trimmed = trim_white_space(*text);
  if (trimmed.empty()) return std::nullopt;
  return std::string(trimmed);
}

}  // namespace

nlohmann::ordered_json to_ordered_json(const CachedModel& model) {
  nlohmann::ordered_json out = nlohmann::ordered_json::object();
  out["assetId"] = model.asset_id;
  out["version"] = model.version ? nlohmann::ordered_json(*model.version) : nullptr;
  return out;
}

Result<nlohmann::ordered_json> list_cached_models(shell::AppHandle& app) {
  auto models = ensure_models_dir(app);
  if (!models) return fail(models.error());
  nlohmann::ordered_json out = nlohmann::ordered_json::array();
  std::error_code error;
  // An unreadable listing or entry shrinks the list; it never fails the call.
  for (std::filesystem::directory_iterator entries(*models, error), end; !error && entries != end;
       entries.increment(error)) {
    const auto folder = entries->path();
    struct stat info {};
    // stat follows links, so a link to a folder is listed too, while plain files and dangling
    // links are skipped.
    if (::stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) continue;
    if (::stat((folder / "model.glb").c_str(), &info) != 0) continue;
    out.push_back(to_ordered_json(
        CachedModel{path_text(folder.filename()), read_version(folder / "version.txt")}));
  }
  return out;
}

}  // namespace kestu::commands
