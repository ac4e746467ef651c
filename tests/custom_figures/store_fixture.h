/*
 * Supplies two fixed figure IDs, a filled-in record and a function that writes a record and a tiny
 * model into a store folder, so that a test can change one detail and keep the rest valid.
 */
#pragma once
// Builds custom figures on disk the way a commit leaves them.
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "commands/custom_figures/custom_figure_record.h"
#include "common/file_io.h"

namespace kestu::test {

inline constexpr const char* kFigureId = "user-0f8fad5b-d9cb-469f-a165-70867728950e";
inline constexpr const char* kOtherFigureId = "user-7c9e6679-7425-40de-944b-e07fc1f90ae7";

inline commands::CustomFigureRecord sample_record(
    std::string id, std::string imported_at = "2025-01-01T00:00:00.000Z") {
  commands::CustomFigureRecord record;
  record.id = std::move(id);
  record.name = "Moss Knight";
  record.description = "Green armour";
  record.sourceFileName = "knight.glb";
  // The length of "glTF", which make_figure writes as the model.
  record.bytes = 4;
  record.sha256 = std::string(64, 'a');
  // Copied here and moved only on the next line; the other way round this field could end up
  // empty.
  record.importedAt = imported_at;
  record.updatedAt = std::move(imported_at);
  record.displayConfig = {{"display_scale", 1.5}, {"base_radius", 2}};
  return record;
}

// The figure folder with "model.glb" and the record as "figure.json".
inline std::filesystem::path make_figure(const std::filesystem::path& store,
                                         const commands::CustomFigureRecord& record,
                                         const std::string& folder_name = {}) {
  const auto folder = store / (folder_name.empty() ? record.id : folder_name);
  std::filesystem::create_directories(folder);
  // EXPECT and not ASSERT, because ASSERT returns without a value and cannot be used in a function
  // that returns one.
  EXPECT_TRUE(write_file_atomic(folder / "model.glb", "glTF").has_value());
  EXPECT_TRUE(commands::write_custom_figure_record(folder / "figure.json", record).has_value());
  return folder;
}

}  // namespace kestu::test
