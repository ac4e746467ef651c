#pragma once
// Thumbnail images of custom figures: "thumbnail.png", "thumbnail.jpg" or "thumbnail.webp" in
// the figure folder, the type told by the first bytes.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string_view>

namespace kestu::commands {

inline constexpr size_t kThumbnailMaxBytes = 5 * 1024 * 1024;

// "png", "jpg" or "webp" by the signature (tested in that order), or nothing.
std::optional<std::string_view> thumbnail_extension(std::span<const uint8_t> bytes);

// Only these three names are ever used from a record, so a damaged "figure.json" cannot point
// a thumbnail outside its folder.
bool is_thumbnail_file_name(std::string_view name);

}  // namespace kestu::commands
