/*
 * Builds the list of stored figures by scanning the store's root folder once. Each entry must be a
 * real directory with a valid figure id as its name, and must hold both a model and a readable
 * record. Folders that fall short are passed over, while an error in walking the root itself fails
 * the whole command. The records are sorted only after the scan, since directory order means
 * nothing.
 */
#include <algorithm>
#include <system_error>
#include <vector>

#include "commands/custom_figures/custom_figure_record.h"
#include "commands/custom_figures/figure_ids.h"
#include "commands/custom_figures/store_commands.h"
#include "commands/custom_figures/store_paths.h"
#include "common/file_io.h"
#include "common/utf8.h"

namespace kestu::commands {

namespace fs = std::filesystem;

Result<nlohmann::ordered_json> list_custom_figures(shell::AppHandle& app) {
  auto root = custom_models_root(app);
  if (!root) return fail(root.error());

  std::vector<CustomFigureRecord> records;
  std::error_code error;
  fs::directory_iterator entries(*root, error);
  if (error) return fail(os_error_text(error.value()));
  for (; entries != fs::directory_iterator(); entries.increment(error)) {
    if (error) return fail(os_error_text(error.value()));
    const fs::directory_entry& entry = *entries;
    // Judged as the entry itself: a symbolic link is no figure folder, whatever it points to.
    const fs::file_status status = entry.symlink_status(error);
    if (error) return fail(os_error_text(error.value()));
    if (status.type() != fs::file_type::directory) continue;

    const std::string name = utf8_lossy(entry.path().filename().native());
    if (name == kStagingFolder || !validate_custom_figure_id(name)) continue;
    const fs::path folder = entry.path();
    std::error_code missing;
    // An error while looking counts as absence here, because exists() answers false when it sets
    // the error code.
    if (!fs::exists(folder / kModelFile, missing) ||
        !fs::exists(folder / kFigureRecordFile, missing)) {
      continue;
    }
    auto record = read_custom_figure_record(folder / kFigureRecordFile);
    // One unreadable record drops only its own figure, so the rest can still be listed.
    if (!record) continue;
    records.push_back(std::move(*record));
  }
  // A failed increment turns the iterator into the end iterator, so the loop ends without reaching
  // its own check; without this test a partial list would pass as complete.
  if (error) return fail(os_error_text(error.value()));

  // Newest first; the fixed time-stamp form makes byte order the order of time.
  std::stable_sort(records.begin(), records.end(), [](const auto& a, const auto& b) {
    return a.importedAt.compare(b.importedAt) > 0;
  });
  nlohmann::ordered_json list = nlohmann::ordered_json::array();
  for (const auto& record : records) list.push_back(to_ordered_json(record));
  return list;
}

}  // namespace kestu::commands
