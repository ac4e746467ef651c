/*
 * Stores new thumbnail bytes for an existing figure and notes their file name in its record. Id,
 * size and image signature are tested before the store is touched; then the image is written into
 * the figure's folder, and last the record is read, changed and written back. The change event
 * goes out only after both writes have succeeded.
 */
#include <string_view>

#include "commands/custom_figures/change_event.h"
#include "commands/custom_figures/figure_ids.h"
#include "commands/custom_figures/metadata_commands.h"
#include "commands/custom_figures/store_paths.h"
#include "commands/custom_figures/thumbnail_image.h"
#include "common/file_io.h"
#include "common/timestamp.h"

namespace kestu::commands {

Result<CustomFigureRecord> save_custom_figure_thumbnail(shell::AppHandle& app,
                                                        const std::string& id,
                                                        const std::vector<uint8_t>& data) {
  // The id becomes a path component below, so it has to pass before a path is built from it.
  if (auto valid = validate_custom_figure_id(id); !valid) return fail(valid.error());
  if (data.empty() || data.size() > kThumbnailMaxBytes) {
    return fail("Thumbnail must be between 1 byte and 5 MiB");
  }
  // The type comes from the bytes, not from the caller: data starting with FF D8 FF gives "jpg"
  // and so the name thumbnail.jpg.
  const auto extension = thumbnail_extension(data);
  if (!extension) return fail("Thumbnail must be PNG, JPEG, or WebP");

  auto root = custom_models_root(app);
  if (!root) return fail(root.error());
  const auto folder = *root / id;
  if (auto checked = check_store_folder(folder); !checked) return fail(checked.error());
  const std::string file_name = "thumbnail." + std::string(*extension);
  const auto image_path = folder / file_name;
  const std::string_view bytes(reinterpret_cast<const char*>(data.data()), data.size());
  if (auto written = write_file_atomic(image_path, bytes, folder / (file_name + ".tmp"));
      !written) {
    return fail(written.error());
  }

  // The image is in place from here on; should the record fail, saving again repairs it.
  const auto record_path = folder / kFigureRecordFile;
  auto record = read_custom_figure_record(record_path);
  if (!record) return fail(record.error());
  record->thumbnailFile = file_name;
  record->updatedAt = now_timestamp();
  if (auto written = write_custom_figure_record(record_path, *record); !written) {
    return fail(written.error());
  }
  emit_custom_figures_changed(app);
  return record;
}

}  // namespace kestu::commands
